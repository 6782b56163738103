/*
 * Reacts to the game-over event by clearing the race display, showing the outcome text and
 * starting a delayed routine that opens the results. RaceFinished does the immediate part and
 * ShowResults the rest, both with the same success value. A missing screen switcher or camera
 * callback just skips its step.
 */
#include "game/race/RaceManager.h"

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/race/ResultsFlow.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/standin/RaceSummary.h"

namespace game {

void RaceManager::awake() {
    if (!switchScreensInGame)
        if (auto* canvas = engine::GameObject::find("MenuCanvas"))
            switchScreensInGame = canvas->getComponent<SwitchScreensInGame>();
}

void RaceManager::onEnable() {
    EventManager::OnGameOver.add(this, &RaceManager::RaceFinished);
}
void RaceManager::onDisable() {
    EventManager::OnGameOver.remove(this, &RaceManager::RaceFinished);
}

void RaceManager::RaceFinished(bool success) {
    // Later game-over events are ignored, so the first outcome stands and only one results routine
    // is started.
    if (isGameOverWorkedOnce) return;
    isGameOverWorkedOnce = true;
    if (switchScreensInGame) switchScreensInGame->HideMiniMap();
    if (clearCameraTarget) clearCameraTarget();
    if (switchScreensInGame) switchScreensInGame->ShowRaceCompleteText(success);
    startRoutine(ShowResults(success));
}

engine::Routine RaceManager::ShowResults(bool success) {
    co_await engine::seconds(1.5f);
    RaceSummary* results = switchScreensInGame ? switchScreensInGame->ShowGameOverPanel() : nullptr;
    // Falls back to searching for a summary when the switcher is missing or returned none.
    if (!results) results = engine::GameObject::findObjectOfType<RaceSummary>(true);
    // The summary must run before the flows below, which depend on what it computes.
    if (results) results->BeginGameOverProcess(success);
    // the results screen reads the outcome just worked out
    if (results)
        for (auto* flow : results->gameObject().getComponents<ResultsFlow>()) flow->BeginGameOverProcess(success);
}

}  // namespace game
