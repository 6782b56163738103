/*
 * Switches the race screen between driving, pause, race-complete banner and results by turning
 * objects on and off. The pause and results panels share screenList, which is emptied from view
 * before either is shown, so they don't overlap. Objects that are not set are skipped.
 */
#include "game/race/SwitchScreensInGame.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/race/RaceAudio.h"
#include "game/race/standin/RaceSummary.h"
#include "game/services/Banner.h"

namespace game {

namespace {
void setActive(engine::GameObject* go, bool active) {
    if (go) go->setActive(active);
}
// The banner is the text's parent, so that its surroundings hide with it; a text without a parent
// stands for itself.
engine::GameObject* bannerOf(engine::ui::Text* text) {
    if (!text) return nullptr;
    auto* p = text->transform().parent();
    return p ? &p->gameObject() : &text->gameObject();
}
}  // namespace

void SwitchScreensInGame::awake() {
    if (!drivingControlsCanvas) drivingControlsCanvas = engine::GameObject::find("DrivingControlsCanvas");
    setActive(settingsPanel, false);
    setActive(gameOverPanel, false);
}

void SwitchScreensInGame::start() {
    // The pointers are copied here, so both panels must be assigned before start runs.
    screenList = {pausePanel, gameOverPanel};
    setActive(pausePanel, true);
    setActive(bannerOf(raceCompleteText), false);
    HidePausePanel();
}

void SwitchScreensInGame::hideScreens() {
    for (auto* s : screenList) setActive(s, false);
}

void SwitchScreensInGame::ShowPausePanel() {
    hideScreens();
    setActive(pausePanel, true);
    RaceAudio::muteAll(true);
}

void SwitchScreensInGame::HidePausePanel() {
    hideScreens();
    // The settings panel is not in screenList, so hideScreens leaves it open.
    setActive(settingsPanel, false);
    RaceAudio::muteAll(false);
}

bool SwitchScreensInGame::isPaused() const {
    // The panel's own active flag is the pause state; no separate flag has to be kept in step.
    return pausePanel && pausePanel->activeSelf();
}

void SwitchScreensInGame::ShowSettingsPanel() {
    setActive(settingsPanel, true);
}

void SwitchScreensInGame::ShowRaceCompleteText(bool success) {
    setActive(indicatorGroup, false);
    setActive(drivingControlsCanvas, false);
    setActive(pauseButton, false);
    setActive(bannerOf(raceCompleteText), true);
    if (raceCompleteText) raceCompleteText->text = success ? "RACE FINISHED" : "RACE FAILED";
    RaceAudio::play(RaceAudio::Sound::Whoosh23);
    if (onRaceComplete) onRaceComplete();
}

// Returns null when there is no panel or it has no results component, so callers must check.
RaceSummary* SwitchScreensInGame::ShowGameOverPanel() {
    hideScreens();
    Banner::showInterstitialAd(1);
    setActive(bannerOf(raceCompleteText), false);
    setActive(gameOverPanel, true);
    return gameOverPanel ? gameOverPanel->getComponent<RaceSummary>() : nullptr;
}

void SwitchScreensInGame::HideGameOverPanel() {
    setActive(gameOverPanel, false);
}
void SwitchScreensInGame::HideMiniMap() {
    setActive(miniMap, false);
}

}  // namespace game
