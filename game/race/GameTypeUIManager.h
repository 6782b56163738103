#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
class CanvasGroup;
}  // namespace engine::ui

namespace game {

class Timer;

// The game-type panels of the race screen, the Time Challenge time-gain pop-up and the finish
// countdown. Sits on "MenuCanvas".
class GameTypeUIManager : public engine::Component {
  public:
    engine::GameObject* speedTrapPanel = nullptr;
    engine::GameObject* carPositionsPanel = nullptr;
    engine::GameObject* timeChallangePanel = nullptr;
    Timer* timer = nullptr;
    float kmhToMPH = 1;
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
    void ChangeKmhOrMph();
    void HandleGameOverAction(bool isGameFinishedSuccessfully);

    // "+ss:hh" for a gained time (seconds wrap at 60).
    static std::string TimeDifferenceText(float time);

  private:
    void show(engine::GameObject* panel);
    engine::Routine PopAnimation(engine::ui::Text* text, engine::ui::CanvasGroup* group);
    engine::RoutineId timeDifferenceRoutine_;
};

}  // namespace game
