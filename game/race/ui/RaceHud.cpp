/*
 * Puts together the in-race display and hands its pieces to the objects that work with them.
 * buildRaceHud makes one stretched IndicatorGroup for the clock, gate counter, game-type panels
 * and speedometer, so they can be switched as one, and hangs the count-down, warning, pause button
 * and mini-map beside it. The helpers store the texts and panels they create on Timer, GateCounter
 * and GameTypeUIManager. The clock has to be built before the count-down text, because that text
 * is stored on the timer.
 */
#include "game/race/ui/RaceHud.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiFactory.h"
#include "game/race/DashboardDisplay.h"
#include "game/race/GUIManager.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/MiniMap.h"
#include "game/race/RaceSceneBuilder.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/Timer.h"
#include "game/race/ui/GateCounter.h"
#include "game/race/ui/HudStyle.h"
#include "game/race/ui/MiniMapPanel.h"
#include "game/race/ui/SpeedometerPanel.h"

namespace game {

namespace {

using engine::GameObject;
using engine::vec2;
namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;
constexpr float M = hud::Margin;

Timer* buildClock(GameObject* indicators) {
    auto* panel = &ui::makePanel(indicators, "ClockPanel", anchor::TopLeft, {M, -M}, {300, 84}, hud::Backing)
                       ->gameObject();
    ui::makeIcon(panel, "ClockIcon", ui::Icon::Clock, anchor::Left, {10, 0}, 36);
    ui::makeLabel(panel, "Label", "TIME", anchor::Left, {44, 0}, {60, 40}, 20, hud::White, hud::Outline);
    auto* clock = ui::makeLabel(panel, "Timer", "00:00:00", anchor::Right, {-12, 0}, {200, 64}, 44,
                                hud::White, hud::Outline);
    // The tag makes the clock reachable through GameObject::findWithTag, without a pointer to this
    // panel.
    clock->gameObject().tag = "Timer";
    auto* timer = clock->gameObject().addComponent<Timer>();
    timer->myTimer = clock;
    return timer;
}

void buildGateCounter(GameObject* indicators) {
    // The vertical offset is the margin, the clock panel's height of 84 and a gap of 8. A change
    // to the clock's height must be repeated here and in the speed-trap list, which uses the same
    // sum.
    auto* panel =
        &ui::makePanel(indicators, "GatePanel", anchor::TopLeft, {M, -M - 84 - 8}, {300, 52}, hud::Backing)
             ->gameObject();
    auto* counter = panel->addComponent<GateCounter>();
    counter->backing = panel->getComponent<ui::Image>();
    ui::makeIcon(panel, "GateIcon", ui::Icon::Gate, anchor::Left, {10, 0}, 38);
    counter->label =
        ui::makeLabel(panel, "Gates", "", anchor::Center, {14, 0}, {240, 46}, 30, hud::White, hud::Outline);
}

// One row of the speed-trap list: the place, the total, and behind them the toggle whose check
// mark lights the player's row (a template the display copies per car).
GameObject* buildSpeedTrapRow() {
    auto* row = GameObject::createTemplate("SpeedTrapRow");
    auto* rt = row->addComponent<ui::RectTransform>();
    rt->sizeDelta = {230, 42};
    auto* back = row->addComponent<ui::Image>();
    back->color = hud::Backing;
    back->raycastTarget = false;
    auto* toggleGO = &ui::makeStretched(row, "Toggle")->gameObject();
    auto* toggle = toggleGO->addComponent<ui::Toggle>();
    auto* mark =
        ui::makePanel(toggleGO, "Checkmark", anchor::Center, {0, 0}, {230, 42}, {0.6f, 0.3f, 0.0f, 0.9f});
    toggle->graphic = mark;
    // The mark only shows which row is the player's, so a tap must not be able to change it.
    toggle->interactable = false;
    ui::makeLabel(row, "Rank", "1", anchor::Left, {6, 0}, {50, 40}, 30, hud::Yellow, hud::Outline);
    auto* speeds = &ui::makeRect(row, "Speeds", {-6, 0}, {160, 40}, anchor::Right)->gameObject();
    ui::addLabel(&ui::makeStretched(speeds, "speed")->gameObject(), "0", 32, hud::White, hud::Outline);
    return row;
}

void buildSpeedTrapPanel(GameObject* indicators, GameTypeUIManager* m) {
    m->speedTrapPanel = &ui::makeStretched(indicators, "SpeedTrapPanel")->gameObject();
    // under the clock panel (a Speed Trap has no gate counter)
    auto* list =
        &ui::makeRect(m->speedTrapPanel, "SpeedTrapCarNames", {M, -M - 84 - 8}, {230, 240}, anchor::TopLeft)
             ->gameObject();
    list->addComponent<ui::ToggleGroup>();
    // Five rows of 42 with 4 between them need 5 * 42 + 4 * 4 = 226 of the list's 240 units; a
    // sixth would run past its lower edge.
    auto* stack = list->addComponent<ui::LayoutGroup>();
    stack->spacing = 4;
    stack->childForceExpandWidth = true;
    m->speedTrapCarNamesContainer = list;
    // Kept apart from the list, so the template itself does not take up a row in the layout.
    m->speedTrapRowTemplate = buildSpeedTrapRow();
    auto* pass =
        ui::makePanel(m->speedTrapPanel, "PassSpeed", anchor::Center, {0, 190}, {420, 110}, hud::Backing);
    pass->gameObject().addComponent<ui::CanvasGroup>();
    // Measured from the panel's centre, the number's box runs from -190 to 110 and the unit's from
    // 90 to 210, which is the panel's right edge. The boxes share 20 units, so widening either one
    // brings the texts closer together.
    m->passSpeedText = ui::makeLabel(&pass->gameObject(), "PassSpeedText", "", anchor::Center, {-40, 0},
                                     {300, 110}, 80, hud::Yellow, hud::Outline);
    m->passSpeedKPHText = ui::makeLabel(&pass->gameObject(), "PassSpeedKPH", "KPH", anchor::Center,
                                        {150, -15}, {120, 50}, 36, hud::White, hud::Outline);
}

void buildGameTypePanels(GameObject* indicators, GameTypeUIManager* m) {
    buildSpeedTrapPanel(indicators, m);
    auto* top = &ui::makeRect(indicators, "TopCentre", {0, -M}, {420, 140}, anchor::Top)->gameObject();
    // "IndicatorGroup/PositionPanel/Position" is where the AI race writes the place
    m->carPositionsPanel = &ui::makeStretched(indicators, "PositionPanel")->gameObject();
    // The backing and the label use the same box, and the label is made second so that it lies
    // over the backing. Both hang from the stretched panel and not from TopCentre, so moving that
    // box leaves them where they are.
    ui::makePanel(m->carPositionsPanel, "PositionBack", anchor::Top, {0, -M}, {200, 70}, hud::Backing);
    ui::makeLabel(m->carPositionsPanel, "Position", "", anchor::Top, {0, -M}, {200, 70}, 48, hud::White,
                  hud::Outline);
    m->timeChallangePanel = &ui::makeStretched(top, "TimeChallangePanel")->gameObject();
    auto* gain =
        ui::makePanel(m->timeChallangePanel, "TimeDifference", anchor::Top, {0, 0}, {220, 60}, hud::Backing);
    gain->gameObject().addComponent<ui::CanvasGroup>();
    m->timeDifferenceText =
        ui::addLabel(&ui::makeStretched(&gain->gameObject(), "TimeDifferenceText")->gameObject(), "", 44,
                     hud::Green, hud::Outline);
    // The time gain above takes the first 60 units of the 140-high box; this panel starts at 70
    // and ends at 134, so both can show at once.
    auto* countdown = ui::makePanel(top, "CountdownPanel", anchor::Top, {0, -70}, {260, 64}, hud::Backing);
    m->countdownText =
        ui::addLabel(&ui::makeStretched(&countdown->gameObject(), "CountdownText")->gameObject(), "", 44,
                     hud::Red, hud::Outline);
    // Deactivated as a whole, since its backing would otherwise show with no text in it.
    countdown->gameObject().setActive(false);
}

}  // namespace

// r.screens is written through without a check and r.gui is captured for the pause tap, so both
// must be set before the call, as r.ui must.
void buildRaceHud(GameObject* inGame, RaceObjects& r, const std::shared_ptr<engine::Image>& miniMap) {
    auto* indicators = &ui::makeStretched(inGame, "IndicatorGroup")->gameObject();
    r.timer = buildClock(indicators);
    buildGateCounter(indicators);
    buildGameTypePanels(indicators, r.ui);
    r.dashboard = buildSpeedometer(indicators, anchor::Bottom, {0, M}, 200);

    // A sibling of IndicatorGroup, so hiding the indicators does not hide the count-down.
    auto* countDown = &ui::makeStretched(inGame, "CountDownPanel")->gameObject();
    r.timer->preTimerText = ui::makeLabel(countDown, "PreTimerText", "", anchor::Center, {0, 60}, {600, 160},
                                          120, hud::Yellow, 4);

    auto* wrongWay = ui::makePanel(inGame, "Wrong Way", anchor::Center, {0, 170}, {560, 90}, hud::Backing);
    // Starts invisible through its alpha and not by deactivation, so the object stays active and
    // the warning can be shown by raising one value.
    wrongWay->gameObject().addComponent<ui::CanvasGroup>()->alpha = 0;
    ui::addLabel(&ui::makeStretched(&wrongWay->gameObject(), "Text")->gameObject(), "WRONG WAY", 64, hud::Red,
                 hud::Outline);

    // The button's callback outlives this call, so it captures a copy of the pointer and not the
    // reference r.
    auto* gui = r.gui;
    r.screens->indicatorGroup = indicators;
    r.screens->pauseButton = &ui::makeAnchoredButton(
                                  inGame, "PauseButton", "II", anchor::TopRight, {-M, -M}, {90, 70},
                                  [gui] { gui->showPauseCanvas(); }, hud::ButtonColour)
                                  ->gameObject();
    r.miniMap = buildMiniMapPanel(inGame, miniMap);
    // The switch gets the parent of the MiniMap component's object, so that what surrounds the map
    // is hidden along with it; without a parent there is nothing to switch and the pointer stays
    // null.
    r.screens->miniMap =
        r.miniMap->transform().parent() ? &r.miniMap->transform().parent()->gameObject() : nullptr;
}

}  // namespace game
