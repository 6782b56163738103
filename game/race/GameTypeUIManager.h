#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
class CanvasGroup;
class Toggle;
}  // namespace engine::ui

namespace game {

class Timer;

// The game-type panels of the race screen: the speed-trap list and its pass-speed pop-up, the
// Time Challenge time-gain pop-up, and the finish countdown. Sits on "MenuCanvas".
class GameTypeUIManager : public engine::Component {
  public:
    engine::GameObject* speedTrapPanel = nullptr;
    engine::GameObject* carPositionsPanel = nullptr;
    engine::GameObject* timeChallangePanel = nullptr;
    Timer* timer = nullptr;
    float kmhToMPH = 1;
    // speed-trap list: rows made from the template ("Rank", "Speeds/speed", "Toggle") under the
    // container, whose ToggleGroup keeps the player's row marked
    engine::GameObject* speedTrapCarNamesContainer = nullptr;
    engine::GameObject* speedTrapRowTemplate = nullptr;
    std::vector<engine::ui::Text*> speedTrapcarRankingTextsList;
    std::vector<engine::ui::Toggle*> speedTrapRankToggles;
    engine::ui::Text* passSpeedText = nullptr;
    engine::ui::Text* passSpeedKPHText = nullptr;
    engine::ui::CanvasGroup* passSpeedTextCanvasGroup = nullptr;
    bool isPassSpeedAnimating = false;
    engine::ui::Text* countdownText = nullptr;
    engine::ui::Text* timeDifferenceText = nullptr;
    engine::ui::CanvasGroup* timeDifferenceTextCanvasGroup = nullptr;
    std::string currentTimeText;
    float currentTime = 0;
    bool isCountdownWorking = false;
    bool isRaceFinished = false;
    std::vector<engine::GameObject*> UIList;
    bool isTimeDifferenceAnimating = false;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void ShowAIUI();
    void ShowSpeedTrapUI();
    void ShowTimeChallangeUI();
    void DisableAll();
    void InitTimeChallangeUI();
    void SetNextGateTimeToTimer(float time);
    void SetTimeDifferenceText(float time);
    void StartCountdown(float countdownValue);
    void CreateSpeedTrapCarNames(int carCount);
    void ClearSpeedTrapContainer();
    void HandleSpeedTrapCars(const std::vector<int>& carRankings, int playerCarRanking);
    void SetSpeedTrapPassSpeedText(int speed);
    void ChangeKmhOrMph();
    void HandleGameOverAction(bool isGameFinishedSuccessfully);

    // "+ss:hh" for a gained time (seconds wrap at 60).
    static std::string TimeDifferenceText(float time);

  private:
    void show(engine::GameObject* panel);
    engine::Routine PopAnimation(engine::ui::Text* text, engine::ui::CanvasGroup* group, bool* running,
                                 engine::RoutineId* id);
    engine::RoutineId timeDifferenceRoutine_;
    engine::RoutineId passSpeedRoutine_;
};

}  // namespace game
