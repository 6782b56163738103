#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

class RaceSummary;

// The race screen's pause panel, race-complete banner and results panel. Sits on "MenuCanvas".
class SwitchScreensInGame : public engine::Component {
  public:
    engine::GameObject* pausePanel = nullptr;
    engine::GameObject* gameOverPanel = nullptr;
    engine::GameObject* settingsPanel = nullptr;
    engine::ui::Text* raceCompleteText = nullptr;
    engine::GameObject* indicatorGroup = nullptr;
    engine::GameObject* pauseButton = nullptr;
    engine::GameObject* miniMap = nullptr;
    engine::GameObject* drivingControlsCanvas = nullptr;
    std::vector<engine::GameObject*> screenList;
    // Fires the banner animation ("PlayRaceComplete") once an animator is attached.
    std::function<void()> onRaceComplete;

    void awake() override;
    void start() override;

    void ShowPausePanel();
    void HidePausePanel();
    void ShowSettingsPanel();
    void ShowRaceCompleteText(bool success);
    // Shows the results panel and returns its results component.
    RaceSummary* ShowGameOverPanel();
    void HideGameOverPanel();
    void HideMiniMap();
    bool isPaused() const;

  private:
    void hideScreens();
};

}  // namespace game
