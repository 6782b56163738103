#pragma once
#include "engine/input/DrivingInput.h"

namespace engine {

// What a car's drivetrain is built from; the vehicle controller fills it from its own settings.
// Speeds are controller units (km/h of the body), angles degrees.
struct DrivetrainSettings {
    float topSpeed = 180, reverseTopSpeed = 40;
    float engineTorque = 400, finalDrive = 3.4f, wheelRadius = 0.34f;
    int totalGears = 6;
    float gearShiftDelay = 0.2f;
    // steering: the lock at a standstill, eased down with speed, and never more than the tyres
    // can use (`gripSteer` on) at the car's `wheelBase` and `tyreGrip` (in g)
    float maxSteerAngle = 32, highSpeedSteerAngle = 9, highSpeedSteerAngleAtSpeed = 160;
    float steerSpeed = 220;  // degrees per second
    bool gripSteer = true;
    float wheelBase = 2.6f, tyreGrip = 1.3f;
    // nitro
    bool nitroAvailable = true;
    float nitroTopSpeedMultiplier = 1.15f, nitroHigherMultiplier = 1.8f, nitroLowerMultiplier = 1.3f;
    float nitroMultiplierChangeSpeed = 290;  // displayed km/h
};

// What the car is doing, as the drivetrain last decided it.
struct DrivetrainOutput {
    float steerAngle = 0;  // front wheels, degrees (+ right)
    float driveForce = 0;  // N at the driven wheels together; negative in reverse
    float brake = 0;       // 0..1 on every wheel
    bool handbrake = false;
    bool boosting = false;
    bool reversing = false;
    bool boostPressed = false, boostReleased = false;  // the boost input's edges this step
};

// The gearbox, steering and nitro of one car, apart from any physics: each step takes the driver's
// input and the car's speeds and decides the steering angle, the drive force, the braking and the
// gear. Input is ignored unless `driving` (control on and engine running), except brake and
// handbrake, so a finished car can still be stopped.
class Drivetrain {
  public:
    // `forwardSpeed` along the car (negative rolling back), `speed` of the body, `displayedSpeed`
    // the km/h the game shows.
    DrivetrainOutput step(const DrivetrainSettings& s, const DrivingInput& in, bool driving,
                          bool engineRunning, float forwardSpeed, float speed, float displayedSpeed,
                          float dt);

    // The steering lock at a speed (controller units).
    static float maxSteerAngleAt(const DrivetrainSettings& s, float speed);
    // The gear ratio of a gear (0 first), falling from 3.2 in first to 0.85 in top gear.
    static float gearRatio(int gear, int gears);

    int gear() const { return gear_; }  // -1 reverse
    bool reversing() const { return reversing_; }
    bool changingGear() const { return shiftTimer_ > 0; }
    bool boosting() const { return boosting_; }
    float steerAngle() const { return steer_; }
    float topSpeed(const DrivetrainSettings& s) const {
        return boosting_ ? s.topSpeed * s.nitroTopSpeedMultiplier : s.topSpeed;
    }

  private:
    int gear_ = 0;
    bool reversing_ = false;
    float shiftTimer_ = 0;
    float steer_ = 0;
    bool boosting_ = false;
    bool boostHeld_ = false;
};

}  // namespace engine
