#include "game/race/GUIManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/race/RaceAudio.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/services/Banner.h"

namespace game {

void GUIManager::awake() {
    if (!switchScreensInGame) switchScreensInGame = getComponent<SwitchScreensInGame>();
}

void GUIManager::showPauseCanvas() {
    if (switchScreensInGame) switchScreensInGame->ShowPausePanel();
    engine::Time::setTimeScale(pausedTimeScale);
}

void GUIManager::resumeGameButton() {
    if (switchScreensInGame) switchScreensInGame->HidePausePanel();
    engine::Time::setTimeScale(1);
}

// One restart in three shows an interstitial first; after it the player is back on the pause panel.
void GUIManager::ReplayFromPause() {
    Banner::loadCurrentLevel = [this] { loadCurrentLevel(); };
    Banner::showInterstitialAdFromRestart(3);
    Banner::loadCurrentLevel = nullptr;
}

void GUIManager::loadCurrentLevel() {
    engine::Time::setTimeScale(1);
    const std::string name = engine::SceneManager::activeScene().name();
    if (reloadBehindLoadingScreen)
        reloadBehindLoadingScreen(name);
    else
        engine::SceneManager::loadScene(name);
}

void GUIManager::loadMainMenu() {
    engine::Time::setTimeScale(1);
    if (engine::SceneManager::hasScene("MainMenu"))
        engine::SceneManager::loadScene("MainMenu");
    else
        engine::Application::quit();  // a race started from the command line has no menu to go back to
}

}  // namespace game
