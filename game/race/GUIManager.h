#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace game {

class SwitchScreensInGame;

// The race screen's pause and navigation buttons. Sits on "MenuCanvas".
class GUIManager : public engine::Component {
  public:
    static constexpr float pausedTimeScale = 0.00001f;
    // The loading screen, while there is one, loads a restarted track behind its LOADING panel.
    static inline std::function<void(const std::string&)> reloadBehindLoadingScreen;

    SwitchScreensInGame* switchScreensInGame = nullptr;

    void awake() override;
    void showPauseCanvas();
    void resumeGameButton();
    void ReplayFromPause();
    void loadCurrentLevel();
    void loadMainMenu();
};

}  // namespace game
