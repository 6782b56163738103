/*
 * Builds the loading screen's canvas and its four panels in code. ensureLoadingScreen() hands back
 * the existing screen or makes a canvas with a LoadingScreen component and passes both to the
 * builders, which store pointers to the widgets in the component's public fields. Texts that
 * depend on the track or the message start empty and are filled through those pointers. The
 * buttons call back into the component, and the panels are hidden last, once the pointers to them
 * are in place.
 */
#include "engine/core/GameObject.h"
#include "engine/ui/UiFactory.h"
#include "game/menu/LoadingScreen.h"
#include "game/race/StarManager.h"
#include "game/race/ui/HudStyle.h"

namespace game::menu {

namespace {
namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;
// Alpha 1 hides the scene below completely. Both loading panels use it, while the error and quit
// panels dim with a translucent black.
const engine::vec4 kBackdrop{0.05f, 0.07f, 0.12f, 1};
const engine::vec4 kCard{0.09f, 0.11f, 0.18f, 0.96f};

void buildGeneralPanel(engine::GameObject* canvas, LoadingScreen* ls) {
    auto* panel = &ui::makeStretched(canvas, "LoadingPanel")->gameObject();
    panel->addComponent<ui::Image>()->color = kBackdrop;  // also takes the taps meant for the scene below
    ls->loadingPanelForLevels = panel;
    ls->loadingText = ui::makeLabel(panel, "LoadingText", "LOADING", anchor::Center, {0, 50}, {900, 90}, 64,
                                    hud::White, hud::Outline);
    ls->messageText =
        ui::makeLabel(panel, "MessageText", "", anchor::Center, {0, -40}, {900, 60}, 34, hud::White);
    ls->generalLoadingSlider = ui::makeSlider(panel, "LoadingSlider", {0, -130}, {700, 22});
    // The bar displays progress, so the player must not be able to drag it.
    ls->generalLoadingSlider->interactable = false;
    ls->generalLoadingSlider->gameObject().setActive(false);
}

// The track name and the goals hang from the top and the centre, the rest stacks up from the
// bottom edge. The name, goal and tip texts are empty here and have to be set before the panel is
// shown.
void buildTrackLoadingPanel(engine::GameObject* canvas, LoadingScreen* ls) {
    auto* panel = &ui::makeStretched(canvas, "TrackLoadingPanel")->gameObject();
    ls->trackBackgroundImage = panel->addComponent<ui::Image>();
    ls->trackBackgroundImage->color = kBackdrop;
    ls->trackLoadingPanel = panel;
    ls->trackNameText = ui::makeLabel(panel, "TrackName", "", anchor::Top, {0, -hud::Margin}, {1000, 70}, 52,
                                      hud::White, hud::Outline);
    auto* goals = &ui::makePanel(panel, "Goals", anchor::Center, {0, 80}, {900, 300}, kCard)->gameObject();
    ls->starMainInfoText =
        ui::makeLabel(goals, "MainInfo", "", anchor::Top, {0, -16}, {860, 96}, 28, hud::White);
    for (int i = 0; i < 3; ++i) {
        // Centres the three goals on the card: x is -280, 0 and 280. Boxes 260 wide leave gaps of
        // 20 and end at 410, inside the card's half width of 450.
        const float x = (static_cast<float>(i) - 1) * 280;
        auto* goal = &ui::makeRect(goals, "Goal" + std::to_string(i), {x, -50}, {260, 130})->gameObject();
        // one star more per goal, lit when the entry already has it
        auto* star = ui::makePanel(goal, "Star", anchor::Top, {0, -10}, {200, 44}, StarManager::dimColor);
        // A star and its goal text share one index: 0 is the one-star goal, 2 the three-star goal.
        ls->earnedStarsArray[static_cast<std::size_t>(i)] = star;
        ui::addLabel(&star->gameObject(), i == 0 ? "1 STAR" : std::to_string(i + 1) + " STARS", 26,
                     hud::White, hud::Outline);
        ls->starInfoTextArray[static_cast<std::size_t>(i)] =
            ui::makeLabel(goal, "Text", "", anchor::Bottom, {0, 0}, {260, 40}, 30, hud::White, hud::Outline);
    }
    // from the bottom: the caption or start button, the bar, the tip; a wide phone has 652 units
    auto* tip = &ui::makePanel(panel, "Tip", anchor::Bottom, {0, 158}, {1000, 80}, kCard)->gameObject();
    ls->tipIcon =
        ui::makeLabel(tip, "Icon", "", anchor::Left, {16, 0}, {150, 60}, 26, hud::Yellow, hud::Outline);
    ls->tipText = ui::makeLabel(tip, "Text", "", anchor::Right, {-16, 0}, {810, 70}, 24, hud::White);
    ls->loadingSlider = ui::makeSlider(panel, "LoadingSlider", {0, 0}, {900, 22});
    // makeSlider is given no anchor here, so the bar is moved to the bottom edge afterwards. Both
    // anchors get the same point, which keeps the bar at its own size instead of stretching it
    // with the panel.
    ls->loadingSlider->gameObject().getComponent<ui::RectTransform>()->anchorMin = anchor::Bottom;
    ls->loadingSlider->gameObject().getComponent<ui::RectTransform>()->anchorMax = anchor::Bottom;
    ls->loadingSlider->gameObject().getComponent<ui::RectTransform>()->anchoredPosition = {0, 126};
    ls->loadingSlider->interactable = false;
    // The caption takes the same place as the start button below, so code that shows one has to
    // hide the other.
    ls->loadingTextForTrackLoading = &ui::makeLabel(panel, "LoadingCaption", "LOADING", anchor::Bottom,
                                                    {0, hud::Margin}, {600, 60}, 40, hud::White, hud::Outline)
                                          ->gameObject();
    ls->startRaceButton =
        &ui::makeAnchoredButton(panel, "StartButton", "START", anchor::Bottom, {0, hud::Margin}, {320, 80},
                                [ls] { ls->StartTrack(); }, {0.1f, 0.55f, 0.2f, 0.95f})
             ->gameObject();
}

void buildErrorPanel(engine::GameObject* canvas, LoadingScreen* ls) {
    auto* panel = &ui::makeStretched(canvas, "ErrorPanel")->gameObject();
    panel->addComponent<ui::Image>()->color = {0, 0, 0, 0.8f};
    ls->errorPanel = panel;
    ls->errorText = ui::makeLabel(panel, "Text", "", anchor::Center, {0, 60}, {1000, 80}, 34, hud::White);
    ui::makeAnchoredButton(
        panel, "Close", "OK", anchor::Center, {0, -60}, {260, 80}, [ls] { ls->HideAllPanels(); },
        hud::ButtonColour);
}

void buildQuitPanel(engine::GameObject* canvas, LoadingScreen* ls) {
    auto* screen = &ui::makeStretched(canvas, "QuitScreen")->gameObject();
    screen->addComponent<ui::Image>()->color = {0, 0, 0, 0.75f};
    ls->quitScreen = screen;
    ui::makeLabel(screen, "Question", "Quit the game?", anchor::Center, {0, 80}, {900, 100}, 56, hud::White,
                  hud::Outline);
    // The buttons are 260 wide and centred at -150 and 150, which leaves 40 units between YES and
    // NO.
    ui::makeAnchoredButton(
        screen, "Yes", "YES", anchor::Center, {-150, -60}, {260, 80}, [ls] { ls->QuitGame(); },
        hud::ButtonColour);
    ui::makeAnchoredButton(
        screen, "No", "NO", anchor::Center, {150, -60}, {260, 80}, [ls] { ls->CancelQuitGame(); },
        hud::ButtonColour);
}
}  // namespace

LoadingScreen* ensureLoadingScreen() {
    // A repeated call returns the same screen and builds nothing.
    if (LoadingScreen::Instance) return LoadingScreen::Instance;
    // above every scene's canvas, so its panels cover a scene that is being replaced
    auto* canvas = ui::makeCanvas("LoadingCanvas", {1280, 720}, 100);
    // The component must exist before the builders run: they fill its fields, and their button
    // handlers capture its pointer.
    auto* ls = canvas->addComponent<LoadingScreen>();
    buildGeneralPanel(canvas, ls);
    buildTrackLoadingPanel(canvas, ls);
    buildErrorPanel(canvas, ls);
    buildQuitPanel(canvas, ls);
    ls->HideAllPanels();
    return ls;
}

}  // namespace game::menu
