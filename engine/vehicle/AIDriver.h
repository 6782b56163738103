#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/DrivingInput.h"

namespace engine {

class RacingLine;
class VehicleController;

// Drives the car it sits on along the scene's RacingLine by writing the controller's input each
// physics step: steers at a point ahead on the line, plans its speed from the curvature ahead
// (corner speeds, then braking distances back from them), brakes for corners, boosts on
// straights, and when stuck (not moving, or facing the wrong way) reverses and rejoins.
// In a pack it sees the cars around it (an overlap test on the vehicle layer every few steps,
// their poses every step): it keeps a braking distance to a slower car in its path, moves out to
// the side with room to pass it, and eases away from a car alongside. The plan follows the car's
// top speed as it is now, so a top speed changed during the race is driven at once.
// The same driver drives the player's car under --autopilot.
class AIDriver : public Component {
  public:
    VehicleController* vehicle = nullptr;  // found on the same object when null
    RacingLine* line = nullptr;            // the scene's line when null

    float lookAheadBase = 7.0f;       // metres
    float lookAheadPerSpeed = 0.42f;  // extra metres per m/s
    float cornerGrip = 0.95f;         // lateral acceleration planned for, in g, at tyre grip 1
    float brakeDecel = 7.5f;          // m/s^2 planned for braking
    float speedFactor = 1.0f;         // share of the planned speed
    float lateralOffset = 0.0f;       // metres right of the line
    bool useBoost = true;
    bool holdBoost = false;     // developer aid: the boost control held the whole way
    float senseRadius = 32.0f;  // metres around a point ahead of the car
    bool racePack = true;       // look out for other cars

    // Seeded variation between runs and between cars: offset, pace, look-ahead.
    void setSeed(std::uint32_t seed);

    int timesStuck = 0;
    int timesRecovered = 0;  // put back on the line after lying on its roof
    int currentIndex() const { return index_; }
    float plannedSpeed() const { return plannedSpeed_; }  // m/s at the current point
    DrivingInput lastInput;

    void start() override;
    void fixedUpdate() override;
    void onCloned(const CloneMap& map) override;

    // Recomputes the speed plan (after the car's grip or the line changed).
    void planSpeeds();

  private:
    struct Traffic {
        float followSpeed = 1e9f;  // m/s that keeps a braking distance to the car ahead
        float lateralWish = 0;     // metres to move right (negative: left)
        bool blocked = false;
    };
    void recoverOntoLine();
    void scanAround();
    Traffic readTraffic(const vec3& pos, float v, float myLateral, float halfWidth);
    std::vector<float> plan_;  // m/s per line point, before the top-speed cap
    std::vector<WeakRef<VehicleController>> around_;
    int scanCountdown_ = 0;
    float packOffset_ = 0;  // metres right of the driver's own line, for traffic
    float passHold_ = 0;    // seconds to keep the chosen side
    float passSide_ = 0;
    int index_ = -1;
    int hereStretch_ = 0, aheadStretch_ = 0;  // where the line look-ups found the car and its aim
    float plannedSpeed_ = 0;
    float stuckTimer_ = 0;
    float reverseTimer_ = 0;
    float reverseSteer_ = 0;
    float upsideDownTimer_ = 0;
    float offTrackTimer_ = 0;
    float airTime_ = 0;
    float lookAheadScale_ = 1.0f;
    std::uint32_t seed_ = 0;
};

}  // namespace engine
