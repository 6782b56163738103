/*
 * Builds the end-of-race banner and keeps its smaller second line up to date. The builder leaves
 * both labels empty and returns the main one for the caller to use, while RaceCompleteDetail
 * rewrites the other on each update from the recorder's outcome.
 */
#include "game/race/ui/RaceCompleteBanner.h"

#include <string>

#include "engine/ui/UiFactory.h"
#include "game/core/Strings.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/Timer.h"
#include "game/race/ui/HudStyle.h"

namespace game {

void RaceCompleteDetail::update() {
    // Looked up again on each update until a recorder turns up, then kept.
    if (!recorder)
        if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
            recorder = rm->getComponent<RaceOutcomeRecorder>();
    if (!detail || !recorder) return;
    const RaceOutcome& o = recorder->outcome();
    // Failure is tested before the clock's direction, so a lost race against the clock shows its
    // reason and not a time.
    if (!o.ended)
        detail->text.clear();
    else if (!o.success)
        detail->text = failureText(o.failure);
    else if (o.clockCountsDown)
        detail->text = "TIME LEFT  " + Timer::FormatClock(std::string(Strings::timerFormat), o.timeLeft());
    else
        detail->text = "TIME  " + Timer::FormatClock(std::string(Strings::timerFormat), o.clockSeconds);
}

engine::ui::Text* buildRaceCompleteBanner(engine::GameObject* canvas) {
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    // a band across the whole width, whatever the screen's shape
    auto* band = ui::makePanel(canvas, "RaceComplete", anchor::Center, {0, 60}, {0, 220}, {0, 0, 0, 0.6f});
    // With the anchors at both side edges, the panel's width of 0 means no difference from the
    // parent's width.
    auto* rt = band->getComponent<ui::RectTransform>();
    rt->anchorMin.x = 0;
    rt->anchorMax.x = 1;
    auto* banner = &band->gameObject();
    auto* text = ui::makeLabel(banner, "RaceCompleteText", "", anchor::Top, {0, -14}, {640, 110}, 72,
                               hud::Yellow, hud::Outline);
    auto* detail = banner->addComponent<RaceCompleteDetail>();
    detail->detail = ui::makeLabel(banner, "RaceCompleteDetail", "", anchor::Bottom, {0, 14}, {640, 90}, 40,
                                   hud::White, hud::Outline);
    return text;
}

}  // namespace game
