/*
 * Assembles the pause screen: a full-canvas dimming image, a title and three centred buttons whose
 * taps go straight to the GUIManager. The panel keeps no state of its own and is returned still
 * active, so the caller decides when it shows.
 */
#include "game/race/ui/PausePanel.h"

#include "engine/ui/UiFactory.h"
#include "game/race/GUIManager.h"
#include "game/race/ui/HudStyle.h"

namespace game {

engine::GameObject* buildPausePanel(engine::GameObject* canvas, GUIManager* gui) {
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    auto* pause = &ui::makeStretched(canvas, "PausePanel")->gameObject();
    pause->addComponent<ui::Image>()->color = {0, 0, 0, 0.6f};  // takes the taps meant for the race
    ui::makeLabel(pause, "Title", "PAUSED", anchor::Center, {0, 170}, {600, 100}, 72, hud::White,
                  hud::Outline);
    const engine::vec2 size{320, 80};
    // The callbacks hold the raw gui pointer, so the manager must outlive these buttons.
    ui::makeAnchoredButton(
        pause, "Resume", "RESUME", anchor::Center, {0, 40}, size, [gui] { gui->resumeGameButton(); },
        hud::ButtonColour);
    ui::makeAnchoredButton(
        pause, "Restart", "RESTART", anchor::Center, {0, -60}, size, [gui] { gui->ReplayFromPause(); },
        hud::ButtonColour);
    ui::makeAnchoredButton(
        pause, "Quit", "QUIT", anchor::Center, {0, -160}, size, [gui] { gui->loadMainMenu(); },
        hud::ButtonColour);
    return pause;
}

}  // namespace game
