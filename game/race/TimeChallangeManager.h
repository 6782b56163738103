#pragma once
#include <vector>

#include "engine/core/Transform.h"
#include "game/race/GameTypeManager.h"
#include "game/race/TimeChallanges.h"

namespace game {

class Timer;
class ScoreManager;
class GameTypeUIManager;

// Runs a Time Challenge: the clock counts down from the first gate's allowance and every gate
// passed in time adds the next one. Sits on "Time Challange Gates", whose children are the gates.
class TimeChallangeManager : public GameTypeManager {
  public:
    std::vector<TimeChallanges> timeChallanges;
    std::vector<engine::Transform*> timeChallangesCollidersArray;
    std::vector<float> timeChallangesTimeList;
    Difficulty difficulty = Difficulty::Normal;
    Timer* timer = nullptr;
    ScoreManager* scoreManager = nullptr;
    GameTypeUIManager* gameTypeUIManager = nullptr;
    bool isTestBuild = false;

    const std::vector<engine::Transform*>& TimeChallangesCollidersArray() const {
        return timeChallangesCollidersArray;
    }

    void awake() override;
    void InitRace(Difficulty difficulty) override;
    void onEnable() override;
    void onDisable() override;

    void GateEntered(int index, float timeDifference);
    float GetFinalTimerDifference() const;
    std::vector<float> CalculateGateTimesForCurrentLevel() const;
    static float CalculateTotalAverageTrackFinishTime(const std::vector<float>& list);
    // The allowances of `tables` for `difficulty` at pilot level `level`.
    static std::vector<float> GateTimesFor(const std::vector<TimeChallanges>& tables, Difficulty difficulty,
                                           int level);
    void SetForTestBuild() { isTestBuild = true; }
    void ControlGateCount() const;
};

}  // namespace game
