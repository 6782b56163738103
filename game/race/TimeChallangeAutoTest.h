#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Enums.h"
#include "game/core/EventManager.h"

namespace engine {
class Transform;
}

namespace game {

class TimeChallangeManager;
class Timer;

// The settings one calibration car drives with, as the vehicle controller takes them.
struct CalibrationPerformance {
    float topSpeedShown = 0;  // displayed km/h
    float engineTorque = 0;
    float brakeTorque = 0;
    float absThreshold = 0;
    float friction = 1;        // every wheel's friction multiplier
    float gearShiftDelay = 0;  // 0: the run's own rule by difficulty and level
};

// The gate-time calibration run: with the developer switch learnTimeChallangeTimes on, a Time
// Challenge drives one AI car (tuned for the switch's pilot level and `difficulty`) at three
// times normal speed instead of the player, adds up the clock at every gate and, when the car has
// finished, works out the time from gate to gate. Sits beside the Time Challenge manager.
class TimeChallangeAutoTest : public engine::Component {
  public:
    bool isTestBuildActive = false;
    int testLevel = 1;
    Difficulty difficulty = Difficulty::Normal;
    int minLevel = 1, maxLevel = 10;
    std::map<int, float> checkpointTimes;
    std::vector<engine::Transform*> timeChallangesCollidersArray;
    int count = 0;
    TimeChallangeManager* timeChallangeManager = nullptr;
    Timer* timer = nullptr;

    // What the tuned car gets for an AI level (the level entry of the performance tables).
    std::function<CalibrationPerformance(int aiLevel, Difficulty difficulty)> performanceForLevel;

    // The splits, once the run is over (gate order); empty until then. finishSplit: from the last
    // gate to the finish line, which no allowance times.
    std::vector<float> splits;
    float finishSplit = 0;
    float finishTimes = 0;  // sum of the cars' clock times at the finish
    bool done() const { return !splits.empty(); }

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    void HandleAICarsCreated(engine::GameObject* playerCar, const CarOrderMap& aiCarsAndOrders);
    void AICarPassedFromTimeGate(int index, float timeOnAICarPassed);
    void HandleAICarFinishedRace();
    void FindOptimalCheckpointTimes();
    void SetAICarPerformances(engine::GameObject* car, float randomizer);
    // The AI level whose performance the run uses: the test level, on Challenging raised by
    // four within 10..20; the world's cap does not apply.
    int GetAICarPerformanceLevel() const;
    float AfterMaxLevelChallengingAddition() const;
    float CalculateGearShiftingDelay() const;
    // The multiplier of the tuned car at the test level.
    float PerformanceMultiplier() const;

  private:
    void setUp();
    bool setUpDone_ = false;
    std::vector<engine::GameObject*> activeAICars_;
};

}  // namespace game
