#include "game/race/GUIManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/race/RaceAudio.h"
#include "game/race/SwitchScreensInGame.h"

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

// No advertising is wired in yet, so a replay always restarts at once.
void GUIManager::ReplayFromPause() {
    loadCurrentLevel();
}

void GUIManager::loadCurrentLevel() {
    engine::Time::setTimeScale(1);
    engine::SceneManager::loadScene(engine::SceneManager::activeScene().name());
}

void GUIManager::loadMainMenu() {
    engine::Time::setTimeScale(1);
    if (engine::SceneManager::hasScene("MainMenu"))
        engine::SceneManager::loadScene("MainMenu");
    else
        engine::Application::quit();  // a race started from the command line has no menu to go back to
}

}  // namespace game
