// The gearbox, steering and nitro on their own: no physics world, no body, only speeds in.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/Drivetrain.h"

using namespace engine;

namespace {

struct Car {
    DrivetrainSettings s;
    Drivetrain d;
    DrivetrainOutput out;
    // One 20 ms step at a forward speed (controller units); displayed speed equal to it.
    DrivetrainOutput step(DrivingInput in, float fwd, bool driving = true, bool engine = true) {
        out = d.step(s, in, driving, engine, fwd, std::abs(fwd), std::abs(fwd), 0.02f);
        return out;
    }
};

DrivingInput gas(float t = 1, float steer = 0, bool boost = false) {
    DrivingInput in;
    in.throttle = t;
    in.steer = steer;
    in.boost = boost;
    return in;
}
DrivingInput brake() {
    DrivingInput in;
    in.brake = 1;
    return in;
}

TEST(Drivetrain, GearboxShiftsUpWithSpeedAndDownWhenSlowing) {
    Car r;
    r.s.topSpeed = 180;
    r.s.totalGears = 6;
    int last = 0, shifts = 0;
    for (float v = 0; v <= 180; v += 0.5f) {
        r.step(gas(), v);
        if (r.d.gear() > last) {
            ++shifts;
            EXPECT_EQ(r.out.driveForce, 0.0f) << "no drive while shifting, at " << v;
        }
        EXPECT_GE(r.d.gear(), last);
        last = r.d.gear();
    }
    EXPECT_EQ(shifts, 5);
    EXPECT_EQ(r.d.gear(), 5);
    for (int i = 0; i < 30; ++i) r.step(gas(0), 20);
    EXPECT_EQ(r.d.gear(), 0);
    // lower gears pull harder
    EXPECT_GT(Drivetrain::gearRatio(0, 6), Drivetrain::gearRatio(5, 6));
}

TEST(Drivetrain, DriveFadesAtTopSpeedAndBoostLiftsIt) {
    Car r;
    r.s.topSpeed = 150;
    r.s.nitroTopSpeedMultiplier = 1.2f;
    for (int i = 0; i < 200; ++i) r.step(gas(), 100 + i * 0.25f);  // settle in a high gear
    EXPECT_EQ(r.step(gas(), 160).driveForce, 0.0f);
    EXPECT_GT(r.step(gas(0, 0, true), 160).driveForce, 0.0f);
    EXPECT_TRUE(r.out.boosting);
    EXPECT_FLOAT_EQ(r.d.topSpeed(r.s), 180.0f);
}

TEST(Drivetrain, NitroEdgesAndMultipliers) {
    struct Case {
        float shown;
        float multiplier;
    } cases[] = {{100, 1.8f}, {290, 1.8f}, {300, 1.3f}};
    for (auto c : cases) {
        Car plain, boosted;
        plain.s.topSpeed = boosted.s.topSpeed = 400;
        float a = plain.d.step(plain.s, gas(), true, true, 50, 50, c.shown, 0.02f).driveForce;
        auto out = boosted.d.step(boosted.s, gas(0, 0, true), true, true, 50, 50, c.shown, 0.02f);
        EXPECT_NEAR(out.driveForce, a * c.multiplier, 1e-2f) << c.shown;
        EXPECT_TRUE(out.boostPressed);
        // held: no new edge; let go: one release
        auto held = boosted.d.step(boosted.s, gas(0, 0, true), true, true, 50, 50, c.shown, 0.02f);
        EXPECT_FALSE(held.boostPressed || held.boostReleased);
        EXPECT_TRUE(boosted.d.step(boosted.s, gas(), true, true, 50, 50, c.shown, 0.02f).boostReleased);
    }
    Car none;
    none.s.nitroAvailable = false;
    EXPECT_FALSE(none.step(gas(0, 0, true), 50).boosting);
    EXPECT_TRUE(none.out.boostPressed);  // the button still reports, the car just has none
}

TEST(Drivetrain, BrakeAtAStandstillReversesAndThrottleEndsIt) {
    Car r;
    EXPECT_EQ(r.step(brake(), 10).driveForce, 0.0f);  // rolling forwards: brakes
    EXPECT_FALSE(r.out.reversing);
    EXPECT_GT(r.out.brake, 0.9f);
    r.step(brake(), 0.5f);
    EXPECT_TRUE(r.out.reversing);
    EXPECT_EQ(r.d.gear(), -1);
    EXPECT_LT(r.out.driveForce, 0.0f);
    EXPECT_EQ(r.step(brake(), -45).driveForce, 0.0f);  // past the reverse top speed
    r.step(gas(), -0.5f);
    EXPECT_FALSE(r.out.reversing);
    EXPECT_GT(r.out.driveForce, 0.0f);
    // throttle while rolling back brakes the roll and drives on
    r.step(gas(), -5);
    EXPECT_GT(r.out.driveForce, 0.0f);
    EXPECT_GT(r.out.brake, 0.9f);
}

TEST(Drivetrain, WithoutControlOnlyTheBrakesWork) {
    Car r;
    DrivingInput in = gas(1, 1, true);
    in.brake = 0.5f;
    in.handbrake = true;
    auto out = r.step(in, 30, false);
    EXPECT_EQ(out.driveForce, 0.0f);
    EXPECT_EQ(out.steerAngle, 0.0f);
    EXPECT_FALSE(out.boosting);
    EXPECT_FLOAT_EQ(out.brake, 0.5f);
    EXPECT_TRUE(out.handbrake);
    // engine off: no drive even with control
    EXPECT_EQ(r.step(gas(), 30, true, false).driveForce, 0.0f);
}

TEST(Drivetrain, SteeringEasesInAndTheLockShrinksWithSpeed) {
    Car r;
    r.step(gas(0, 1), 0);
    EXPECT_NEAR(r.out.steerAngle, r.s.steerSpeed * 0.02f, 1e-4f);
    for (int i = 0; i < 50; ++i) r.step(gas(0, 1), 0);
    EXPECT_FLOAT_EQ(r.out.steerAngle, r.s.maxSteerAngle);
    float previous = 1e9f;
    for (float kmh : {0.0f, 40.0f, 80.0f, 120.0f, 170.0f, 250.0f}) {
        float lock = Drivetrain::maxSteerAngleAt(r.s, kmh);
        EXPECT_LT(lock, previous + 1e-4f) << kmh;
        previous = lock;
    }
}

// With the grip limit, full lock at speed turns the car no tighter than its tyres can hold:
// the cornering it asks for (v^2 / radius of the lock) stays near the tyres' grip.
TEST(Drivetrain, FullLockAtSpeedAsksNoMoreThanTheTyresGive) {
    DrivetrainSettings s;
    s.tyreGrip = 1.3f;
    s.wheelBase = 2.6f;
    for (float kmh : {80.0f, 120.0f, 150.0f, 170.0f, 220.0f}) {
        float v = kmh / 3.6f;
        float radius = s.wheelBase / std::tan(Drivetrain::maxSteerAngleAt(s, kmh) * 3.14159265f / 180);
        float g = v * v / radius / 9.81f;
        EXPECT_LT(g, s.tyreGrip * 1.7f) << kmh;
        EXPECT_GT(g, s.tyreGrip * 0.8f) << kmh;  // and still a real turn
    }
    s.gripSteer = false;
    EXPECT_NEAR(Drivetrain::maxSteerAngleAt(s, 160), s.highSpeedSteerAngle, 1e-4f);
}

}  // namespace
