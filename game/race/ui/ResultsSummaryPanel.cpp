/*
 * Builds the full-canvas results screen with the RaceSummary component on the panel itself. The
 * summary gets an empty text to write into, and the two buttons go straight to the GUIManager,
 * which must outlive them.
 */
#include "game/race/ui/ResultsSummaryPanel.h"

#include "engine/ui/UiFactory.h"
#include "game/race/GUIManager.h"
#include "game/race/standin/RaceSummary.h"
#include "game/race/ui/HudStyle.h"

namespace game {

RaceSummary* buildResultsSummary(engine::GameObject* canvas, GUIManager* gui) {
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    auto* results = &ui::makeStretched(canvas, "GameOverPanel")->gameObject();
    results->addComponent<ui::Image>()->color = {0.03f, 0.04f, 0.08f, 0.88f};
    auto* summary = results->addComponent<RaceSummary>();
    // the lines fill the panel above the buttons, whatever the screen's shape
    auto* box = ui::makeStretched(results, "Summary", 40);
    // Taking 120 off the height shortens the box by 60 at each end, and moving it up by 60
    // restores the top. The bottom margin becomes 40 + 120 = 160, which clears the buttons, whose
    // tops are at 40 + 80 = 120.
    box->sizeDelta.y -= 120;
    box->anchoredPosition.y = 60;
    summary->summaryText = ui::addLabel(&box->gameObject(), "", 40, hud::White, hud::Outline);
    ui::makeAnchoredButton(
        results, "Restart", "RESTART", anchor::Bottom, {-150, 40}, {280, 80},
        [gui] { gui->loadCurrentLevel(); }, hud::ButtonColour);
    ui::makeAnchoredButton(
        results, "Quit", "QUIT", anchor::Bottom, {150, 40}, {280, 80}, [gui] { gui->loadMainMenu(); },
        hud::ButtonColour);
    return summary;
}

}  // namespace game
