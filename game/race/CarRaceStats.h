#pragma once
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class VehicleController;
}

namespace game {

// Watches one car through a race for the report: touches with other cars, the longest time it
// stood stuck, checkpoints it missed, its top speed, and how long its top speed sat at each share
// of its value at the start (the AI speed limiter's factor). Reads the race; changes nothing.
class CarRaceStats : public engine::Component {
  public:
    int aiLevel = 0;             // 0 for the player's car
    int contacts = 0;            // touches with another car (one per touch, not per frame)
    float longestStuck = 0;      // seconds below 5 km/h while racing, longest stretch
    int checkpointsSkipped = 0;  // entered further along than the next one due
    int checkpointsPassed = 0;   // in order
    bool finished = false;
    float finishTime = 0;                         // race clock seconds since the start
    float topSpeedReached = 0;                    // displayed km/h
    std::vector<int> trapSpeeds;                  // km/h at each speed trap it crossed
    float startTopSpeed = 0;                      // the controller's top speed at the start
    std::map<float, float> topSpeedShareSeconds;  // factor (2 decimals) -> seconds
    // Factors to report even when the car never ran at them (its speed limiter's table).
    void expectFactors(const std::vector<float>& factors);

    static constexpr float touchGap = 1.0f;  // a new touch of the same car after this much apart

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void onCollisionEnter(const engine::Collision& c) override;

    bool racing() const { return racing_; }

  private:
    void RaceStarted();
    void GameOver(bool);
    void CheckPointEntered(engine::GameObject* car, int index);
    void SpeedTrapEntered(engine::GameObject* car, int index, int speed);
    engine::VehicleController* vehicle_ = nullptr;
    bool racing_ = false;
    float stuck_ = 0;
    float raceTime_ = 0;
    int next_ = 0;
    int total_ = 0;
    std::unordered_map<const engine::GameObject*, float> lastTouch_;  // race seconds
};

}  // namespace game
