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

// The quit dialog the back key opens in every scene: it all but stops time and pauses the sound
// until the player cancels, or ends the game.
class QuitDialog : public engine::Component {
  public:
    engine::GameObject* quitScreen = nullptr;

    void update() override;
    void ShowQuitPanel();
    void QuitGame();
    void CancelQuitGame();
};

}  // namespace game
