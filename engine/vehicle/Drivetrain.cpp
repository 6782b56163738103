#include "engine/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

namespace {
// Full drive until close to the top speed, fading out just past it; the speed cap then holds
// the car at the top speed exactly instead of a little under it.
float taper(float v, float top) {
    if (top <= 0) return 0;
    return std::clamp((top * 1.02f - v) / (0.06f * top), 0.0f, 1.0f);
}
}  // namespace

float Drivetrain::gearRatio(int gear, int gears) {
    if (gears <= 1) return 1.6f;
    float t = std::clamp(gear, 0, gears - 1) / float(gears - 1);
    return 3.2f * std::pow(0.85f / 3.2f, t);
}

float Drivetrain::maxSteerAngleAt(const DrivetrainSettings& s, float speed) {
    float t = std::clamp(speed / std::max(1.0f, s.highSpeedSteerAngleAtSpeed), 0.0f, 1.0f);
    float angle = s.maxSteerAngle + (s.highSpeedSteerAngle - s.maxSteerAngle) * t;
    if (!s.gripSteer) return angle;
    // Full lock at speed asks for no more cornering than the tyres give (with room for the slip
    // angle they turn at): on keys, full lock is then a fast line rather than a spin.
    const float v = speed / 3.6f;
    if (v < 1.0f) return angle;
    const float lateral = std::max(0.1f, s.tyreGrip) * 9.81f * 1.6f;
    const float gripAngle = std::atan(s.wheelBase * lateral / (v * v)) * math::Rad2Deg;
    return std::min(angle, std::max(gripAngle, 0.3f));
}

DrivetrainOutput Drivetrain::step(const DrivetrainSettings& s, const DrivingInput& in, bool driving,
                                  bool engineRunning, float fwd, float speed, float shown, float dt) {
    DrivetrainOutput out;
    if (in.boost != boostHeld_) {
        boostHeld_ = in.boost;
        (boostHeld_ ? out.boostPressed : out.boostReleased) = true;
    }
    float steerIn = driving ? std::clamp(in.steer, -1.0f, 1.0f) : 0.0f;
    float throttle = driving ? std::clamp(in.throttle, 0.0f, 1.0f) : 0.0f;
    float brake = std::clamp(in.brake, 0.0f, 1.0f);
    boosting_ = driving && in.boost && s.nitroAvailable;
    if (boosting_) throttle = 1.0f;
    const int gears = std::max(1, s.totalGears);
    const float top = topSpeed(s);

    // steering eases towards the wanted angle
    float target = steerIn * maxSteerAngleAt(s, speed);
    steer_ = math::moveTowards(steer_, target, s.steerSpeed * dt);

    // reverse: brake held at a standstill; throttle takes it out again
    if (!reversing_ && driving && brake > 0.1f && throttle < 0.05f && fwd < 1.5f) {
        reversing_ = true;
        gear_ = -1;
    } else if (reversing_ && (throttle > 0.1f || !driving) && fwd > -1.5f) {
        reversing_ = false;
        gear_ = 0;
    }

    // automatic gearbox
    if (shiftTimer_ > 0) shiftTimer_ -= dt;
    if (!reversing_) {
        gear_ = std::clamp(gear_, 0, gears - 1);
        float upAt = top * (gear_ + 1) / gears;
        float downAt = top * gear_ / gears * 0.8f;
        if (gear_ < gears - 1 && fwd > upAt * 0.97f && shiftTimer_ <= 0) {
            ++gear_;
            shiftTimer_ = s.gearShiftDelay;
        } else if (gear_ > 0 && fwd < downAt) {
            --gear_;
        }
    }

    const float perNewton = s.engineTorque * s.finalDrive / std::max(0.05f, s.wheelRadius);
    float force = 0, brakeDemand = 0;
    bool throttleBrakes = false;
    if (reversing_) {
        force = -brake * perNewton * gearRatio(0, gears) * taper(-fwd, s.reverseTopSpeed);
        brakeDemand = throttle;
    } else {
        force = throttle * perNewton * gearRatio(gear_, gears) * taper(fwd, top);
        brakeDemand = brake;
        // throttle while rolling back brakes the roll first; a mere creep must not cancel the drive
        if (fwd < -1.5f && throttle > 0) {
            brakeDemand = std::max(brakeDemand, throttle);
            throttleBrakes = true;
        }
    }
    if (shiftTimer_ > 0 && !reversing_) force = 0;
    if (boosting_)
        force *= shown <= s.nitroMultiplierChangeSpeed ? s.nitroHigherMultiplier : s.nitroLowerMultiplier;
    if (!engineRunning) force = 0;
    // braking (or the throttle braking a roll back) takes the drive away, except the reverse drive
    if (brakeDemand > 0.01f && !(reversing_ && throttle <= 0) && !(throttleBrakes && brake <= 0.01f))
        force = 0;

    out.steerAngle = steer_;
    out.driveForce = force;
    out.brake = brakeDemand;
    out.handbrake = in.handbrake;
    out.boosting = boosting_;
    out.reversing = reversing_;
    return out;
}

}  // namespace engine
