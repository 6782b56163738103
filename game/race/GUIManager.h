#pragma once
#include "engine/core/Component.h"

namespace game {

class SwitchScreensInGame;

// The race screen's pause and navigation buttons. Sits on "MenuCanvas".
class GUIManager : public engine::Component {
  public:
    static constexpr float pausedTimeScale = 0.00001f;

    SwitchScreensInGame* switchScreensInGame = nullptr;

    void awake() override;
    void showPauseCanvas();
    void resumeGameButton();
    void ReplayFromPause();
    void loadCurrentLevel();
    void loadMainMenu();
};

}  // namespace game
