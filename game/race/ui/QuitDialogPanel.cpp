/*
 * Builds a dimmed, full-canvas question and ties it to the QuitDialog component, which holds the
 * screen and receives both button taps.
 */
#include "game/race/ui/QuitDialogPanel.h"

#include "engine/ui/UiFactory.h"
#include "game/race/standin/QuitDialog.h"
#include "game/race/ui/HudStyle.h"

namespace game {

QuitDialog* buildQuitDialog(engine::GameObject* canvas) {
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    auto* screen = &ui::makeStretched(canvas, "QuitScreen")->gameObject();
    screen->addComponent<ui::Image>()->color = {0, 0, 0, 0.75f};
    ui::makeLabel(screen, "Question", "Quit the game?", anchor::Center, {0, 80}, {900, 100}, 56, hud::White,
                  hud::Outline);
    // It sits on the canvas rather than on the screen it controls, so deactivating the screen
    // below leaves this component's own object active.
    auto* quit = canvas->addComponent<QuitDialog>();
    quit->quitScreen = screen;
    ui::makeAnchoredButton(
        screen, "Yes", "YES", anchor::Center, {-150, -60}, {260, 80}, [quit] { quit->QuitGame(); },
        hud::ButtonColour);
    ui::makeAnchoredButton(
        screen, "No", "NO", anchor::Center, {150, -60}, {260, 80}, [quit] { quit->CancelQuitGame(); },
        hud::ButtonColour);
    screen->setActive(false);
    return quit;
}

}  // namespace game
