/*
 * Builds the race screen and the race's manager objects in the active scene and returns pointers
 * to them in one RaceObjects. The canvas and its panels come first, then the objects for speed
 * traps, AI race and time gates, and last the "RaceManager" object, whose components are wired to
 * what was built before. Much of the wiring looks objects up by name or path, so both the names
 * and the order of the steps matter.
 */
#include "game/race/RaceSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphWarmUp.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiFactory.h"
#include "game/race/AIRaceManager.h"
#include "game/race/CarAutoReset.h"
#include "game/race/CheckPointList.h"
#include "game/race/DashboardDisplay.h"
#include "game/race/GUIManager.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/RaceStandings.h"
#include "game/race/ResetCarOnDoubleTap.h"
#include "game/race/ResultsFlow.h"
#include "game/race/ScoreManager.h"
#include "game/race/ScreenFlash.h"
#include "game/race/SpeedTrapManager.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "game/race/WrongWayScript.h"
#include "game/race/standin/QuitDialog.h"
#include "game/race/standin/RaceSummary.h"
#include "game/race/ui/AirNitroPanel.h"
#include "game/race/ui/DrivingControlsPanel.h"
#include "game/race/ui/PausePanel.h"
#include "game/race/ui/QuitDialogPanel.h"
#include "game/race/ui/RaceCompleteBanner.h"
#include "game/race/ui/RaceHud.h"
#include "game/race/ui/RaceScreenLayout.h"
#include "game/race/ui/ResultsSummaryPanel.h"

namespace game {

namespace {

// Uses the object the track brought under this name, if there is one, so the manager joins it
// instead of sitting on a second object of the same name.
engine::GameObject* findOrCreate(const std::string& name) {
    if (auto* go = engine::GameObject::find(name)) return go;
    return engine::GameObject::create(name);
}

// Every character the race screen writes, at every size it writes them.
void warmUpRaceGlyphs(engine::GameObject* canvas) {
    // A character or font size newly used on the race screen has to be added to these lists too,
    // or it is left out of the warm-up.
    engine::ui::warmUpGlyphs(canvas,
                             "0123456789:+-%./!?<> ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz",
                             {22, 24, 26, 30, 32, 36, 40, 44, 48, 56, 60, 64, 72, 80, 120});
}

}  // namespace

RaceObjects buildRaceObjects(const std::vector<TimeChallanges>& gateTimes,
                             const std::shared_ptr<engine::Image>& miniMap) {
    namespace ui = engine::ui;
    RaceObjects r;
    // The name is part of the lookup paths below, and RaceOutcomeRecorder also searches for
    // "MenuCanvas".
    auto* canvas = r.menuCanvas = ui::makeCanvas("MenuCanvas");
    warmUpRaceGlyphs(canvas);

    // full-screen fades first: under the figures
    auto* flash = ui::makeStretched(canvas, "ScreenFlash");
    auto* flashImage = flash->gameObject().addComponent<ui::Image>();
    flashImage->color = {1, 1, 1, 0};
    // The image covers the whole screen even while its alpha is 0; as a raycast target it could
    // catch touches meant for the controls.
    flashImage->raycastTarget = false;
    auto* screenFlash = flash->gameObject().addComponent<ScreenFlash>();
    screenFlash->originalColor = {1, 1, 1, 0.55f};
    screenFlash->fadeColor = {1, 1, 1, 0};
    auto* black = ui::makeStretched(canvas, "RecoverOverlay");
    auto* blackImage = black->gameObject().addComponent<ui::Image>();
    blackImage->color = {0, 0, 0, 0};
    blackImage->raycastTarget = false;
    r.recover = black->gameObject().addComponent<ResetCarOnDoubleTap>();
    black->gameObject()
        .addComponent<CarAutoReset>();  // and when the player cannot: lost off the road or on the roof

    auto* inGame = &ui::makeStretched(canvas, "InGameCanvas")->gameObject();
    inGame->addComponent<ui::SafeArea>();
    r.ui = canvas->addComponent<GameTypeUIManager>();
    r.gui = canvas->addComponent<GUIManager>();
    r.screens = canvas->addComponent<SwitchScreensInGame>();
    r.gui->switchScreensInGame = r.screens;
    // r.timer and r.dashboard are not assigned in this function but are read further down, so the
    // HUD, which is handed `r`, has to be built before those lines.
    buildRaceHud(inGame, r, miniMap);
    if (auto* indicators = engine::GameObject::find("MenuCanvas/InGameCanvas/IndicatorGroup"))
        buildAirNitroPanel(indicators);

    // The button's callback outlives this function, so it captures a copy of the pointer rather
    // than a reference to the local `r`.
    auto* recover = r.recover;
    r.screens->drivingControlsCanvas = buildDrivingControls([recover] { recover->ResetCar(); });
    // Can only be found once buildDrivingControls has made the controls.
    r.recover->recoverButton = engine::GameObject::find("DrivingControlsCanvas/Controls/RecoverButton");

    r.screens->pausePanel = buildPausePanel(canvas, r.gui);
    r.screens->settingsPanel = &ui::makeStretched(canvas, "SettingsPanel")->gameObject();
    r.screens->raceCompleteText = buildRaceCompleteBanner(canvas);
    r.summary = buildResultsSummary(canvas, r.gui);
    r.screens->gameOverPanel = &r.summary->gameObject();
    // Optional: without a registered builder the summary panel stays as it is. At this point `r`
    // is only partly filled, and the managers created below, such as scoreManager and recorder,
    // are still null.
    if (auto& buildResults = ResultsFlow::screenBuilder()) buildResults(r.screens->gameOverPanel, r);
    r.quit = buildQuitDialog(canvas);

    auto* layout = canvas->addComponent<RaceScreenLayout>();
    layout->safeArea = inGame->getComponent<ui::RectTransform>();
    // Gives null for a path that does not exist, so the layout's entries may hold null.
    auto rectOf = [](const char* path) {
        auto* go = engine::GameObject::find(path);
        return go ? go->getComponent<ui::RectTransform>() : nullptr;
    };
    // The position in this array is the slot in layout->items: "Left" goes to 0 and
    // "RecoverButton" to 5. A new entry also needs the loop's bound of 6 raised, and the order
    // must not change on its own.
    const char* controls[] = {"ArrowCarControl/Left", "ArrowCarControl/Right", "Brake", "Gas", "Boost",
                              "RecoverButton"};
    for (int i = 0; i < 6; ++i)
        layout->items[i] = rectOf((std::string("DrivingControlsCanvas/Controls/") + controls[i]).c_str());
    layout->items[RaceScreenBoxes::Speedometer] = r.dashboard->getComponent<ui::RectTransform>();
    for (const char* path : {"MenuCanvas/InGameCanvas/IndicatorGroup/TopCentre",
                             "MenuCanvas/InGameCanvas/IndicatorGroup/PositionPanel/PositionBack",
                             "MenuCanvas/InGameCanvas/IndicatorGroup/PositionPanel/Position"})
        layout->topCentre.push_back(rectOf(path));

    auto* traps = findOrCreate("Speed Traps");
    // The UI pointer is set only on a manager added here; one that came with the track keeps its
    // own setting.
    if (!traps->getComponent<SpeedTrapManager>())
        traps->addComponent<SpeedTrapManager>()->gameTypeUIManager = r.ui;
    r.speedTrapManager = traps->getComponent<SpeedTrapManager>();
    auto* aiRace = findOrCreate("AI Car Race Manager");
    if (!aiRace->getComponent<AIRaceManager>()) aiRace->addComponent<AIRaceManager>();
    r.aiRaceManager = aiRace->getComponent<AIRaceManager>();
    auto* gates = findOrCreate("Time Challange Gates");
    r.timeChallangeManager = gates->addComponent<TimeChallangeManager>();
    // The times and the UI link have to be in place before the controller is added below, since
    // that can start the game type's manager.
    r.timeChallangeManager->timeChallanges = gateTimes;
    r.timeChallangeManager->gameTypeUIManager = r.ui;
    // A track without a checkpoint list is accepted and simply gets neither component.
    if (auto* list = engine::GameObject::findWithTag("CheckPointList")) {
        if (!list->getComponent<CheckPointList>()) list->addComponent<CheckPointList>();
        if (!list->getComponent<DrawCheckPoint>()) list->addComponent<DrawCheckPoint>();
    }

    auto* rm = engine::GameObject::create("RaceManager");
    rm->tag = "RaceManager";
    r.scoreManager = rm->addComponent<ScoreManager>();
    r.raceManager = rm->addComponent<RaceManager>();
    r.raceManager->switchScreensInGame = r.screens;
    r.wrongWay = rm->addComponent<WrongWayScript>();
    // The HUD must already have made this object with its CanvasGroup, as the result of the lookup
    // is used directly.
    r.wrongWay->wrongWayCG =
        engine::GameObject::find("MenuCanvas/InGameCanvas/Wrong Way")->getComponent<ui::CanvasGroup>();
    // last: choosing the game type starts its manager, which needs the objects above
    r.controller = rm->addComponent<GameTypeInGameController>();
    // Added after ScoreManager and the controller on the same object, because findParts gets those
    // two with getComponent. They are not wired here, while the three pointers set below are left
    // alone by findParts.
    r.recorder = rm->addComponent<RaceOutcomeRecorder>();
    r.recorder->timer = r.timer;
    r.recorder->gameTypeUIManager = r.ui;
    r.recorder->timeChallangeManager = r.timeChallangeManager;
    // The summary was built with the canvas, before the recorder existed, so the link is made only
    // now.
    r.summary->recorder = r.recorder;
    r.standings = rm->addComponent<RaceStandings>();
    r.standings->recorder = r.recorder;
    r.standings->speedTrapManager = r.speedTrapManager;
    r.standings->aiRaceManager = r.aiRaceManager;
    return r;
}

}  // namespace game
