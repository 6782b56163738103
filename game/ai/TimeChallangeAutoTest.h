#pragma once
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "game/ai/AICarPerformance.h"
#include "game/core/Enums.h"
#include "game/core/EventManager.h"

namespace engine {
class Transform;
}

namespace game {

class AICarLevelHolder;
class GameTypeUIManager;
class TimeChallangeManager;
class Timer;

// The gate-time calibration run: with the developer switch learnTimeChallangeTimes on, a Time
// Challenge is driven by the first AI car alone, tuned from the scene's AI level table (the entry
// for the switch's pilot level and `difficulty`, times 1.05 at level 1 down to 0.95 from level
// 10) at three times normal speed. It adds up the clock at every gate and, when the car has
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
    GameTypeUIManager* gameTypeUIManager = nullptr;
    engine::GameObject* raceManager = nullptr;
    AICarLevelHolder* aiCarLevelHolder = nullptr;
    Timer* timer = nullptr;

    // The splits in gate order once the run is over; empty until then.
    std::vector<float> splits;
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
    // Normal: entry testLevel - 1 of the Normal list; Hard: of the Hard list; Challenging: entry
    // (testLevel + 4 within 10..20) - 1 of the Hard list. The entry's AI level cap does not apply.
    // Null without a table (or a list too short for the level).
    const AICarLevelPerformances* GetAICarPerformanceWithDifficulty() const;
    float AfterMaxLevelChallengingAddition() const;
    float CalculateGearShiftingDelay() const;
    // The tuned car's multiplier at the test level, before the Challenging surplus.
    float PerformanceMultiplier() const;

  private:
    void setUp();
    bool setUpDone_ = false;
};

}  // namespace game
