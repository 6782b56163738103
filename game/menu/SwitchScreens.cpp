#include "game/menu/SwitchScreens.h"

namespace game {

void SwitchScreens::CloseAllScreens() {
    for (auto* s : {mainMenu, selectMapScreen, selectTrackScreen})
        if (s) s->setActive(false);
}

void SwitchScreens::switchScreenToMainMenu() {
    CloseAllScreens();
    activeScreenState = ScreenState::MainMenu;
    if (mainMenu) mainMenu->setActive(true);
}

void SwitchScreens::switchScreenToSelectLevel() {
    CloseAllScreens();
    activeScreenState = ScreenState::Map;
    if (selectMapScreen) selectMapScreen->setActive(true);
}

void SwitchScreens::switchScreenToSelectGameType() {
    CloseAllScreens();  // the screen state stays: the game-type page is part of the map choice
    if (selectTrackScreen) selectTrackScreen->setActive(true);
}

}  // namespace game
