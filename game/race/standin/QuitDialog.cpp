/*
 * Opens and closes the quit panel, keeping three things in step: the panel's visibility, the time
 * scale and the sound pause. ShowQuitPanel sets all three and CancelQuitGame undoes them, so a
 * change to one needs its counterpart in the other.
 */
#include "game/race/standin/QuitDialog.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/race/GUIManager.h"
#include "game/race/RaceAudio.h"

namespace game {

void QuitDialog::update() {
    if (backKeyTakenElsewhere) return;
    if (engine::Input::backPressed() && !(quitScreen && quitScreen->activeSelf())) ShowQuitPanel();
}

void QuitDialog::ShowQuitPanel() {
    if (quitScreen) quitScreen->setActive(true);
    engine::Time::setTimeScale(GUIManager::pausedTimeScale);
    RaceAudio::pauseAll(true);
}

void QuitDialog::QuitGame() {
    engine::Application::quit();
}

void QuitDialog::CancelQuitGame() {
    if (quitScreen) quitScreen->setActive(false);
    engine::Time::setTimeScale(1);
    RaceAudio::pauseAll(false);
}

}  // namespace game
