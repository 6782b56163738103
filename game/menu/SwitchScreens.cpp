/*
 * Changes screens by hiding the screens and panels, showing one, and recording the screen, panel
 * and camera position; the top menu's buttons are worked out from that record. The car screen is a
 * separate scene, so static members carry the route across the load. isMapSelected remembers where
 * the player came from, BackFromCarSelectionScreen() turns it into returnTo, and the next start()
 * uses that to pick the opening screen.
 */
#include "game/menu/SwitchScreens.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/data/GooglePlayManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageManager.h"
#include "game/garage/GarageScene.h"
#include "game/menu/MenuAids.h"
#include "game/menu/MenuScenes.h"
#include "game/menu/StartupLoader.h"
#include "game/settings/GameSettings.h"

namespace game {

namespace {
void setActive(engine::GameObject* go, bool on) {
    if (go) go->setActive(on);
}
void interactable(engine::GameObject* go, bool on) {
    if (auto* b = go ? go->getComponent<engine::ui::Button>() : nullptr) b->interactable = on;
}
}  // namespace

void SwitchScreens::start() {
    // Static, so the time is logged for the first menu of the process and not again on each return
    // from another scene.
    static bool firstMenu = true;
    if (firstMenu) {
        firstMenu = false;
        char buf[96];
        std::snprintf(buf, sizeof buf, "start-up: menu interactive after %.3f s",
                      menu::secondsSinceProcessStart());
        engine::Log::info(buf);
    }
    const ScreenState open = returnTo;
    // Reset once read, so a later menu load that does not come from the car screen opens on the
    // main menu.
    returnTo = ScreenState::MainMenu;
    if (open == ScreenState::Map)
        switchScreenToSelectLevel();
    else
        switchScreenToMainMenu();
}

// Side panels are closed too, which is why the panel state is cleared here. The first-time pop-ups
// are not in the list and keep their state.
void SwitchScreens::CloseAllScreens() {
    activePanelState = PanelState::Null;
    for (auto* s : {mainMenu, selectMapScreen, selectTrackScreen, userInfoPanel, settingsPanel})
        setActive(s, false);
}

void SwitchScreens::switchScreenToMainMenu() {
    CloseAllScreens();
    activeScreenState = ScreenState::MainMenu;
    activeCameraPosition = CameraPositions::MainMenu;
    setActive(mainMenu, true);
    // Comes last because the buttons are derived from the screen and panel states set above.
    ChangeTopMenuButtonState();
}

void SwitchScreens::switchScreenToSelectLevel() {
    CloseAllScreens();
    activeScreenState = ScreenState::Map;
    activeCameraPosition = CameraPositions::Selectmap;
    setActive(selectMapScreen, true);
    ChangeTopMenuButtonState();
}

void SwitchScreens::switchScreenToSelectGameType() {
    CloseAllScreens();  // the screen state stays: the game-type page is part of the map choice
    activeCameraPosition = CameraPositions::Selectmap;
    setActive(selectTrackScreen, true);
}

void SwitchScreens::switchScreenToSelectCar() {
    CloseAllScreens();
    activeScreenState = ScreenState::Car;
    activeCameraPosition = CameraPositions::CarSelect;
    // The scene is registered before it is loaded by name.
    garage::registerGarageScene();
    engine::SceneManager::loadScene(CarSpecs::kGarageScene);
}

void SwitchScreens::SwitchScreenToCarSelectionFromMapSelection() {
    // Set before the switch, because the flag has to be in place when the garage scene is loaded.
    isMapSelected = true;
    switchScreenToSelectCar();
}

void SwitchScreens::SwitchScreenToCarSelectionFromTopMenu() {
    isMapSelected = false;
    switchScreenToSelectCar();
}

void SwitchScreens::BackFromCarSelectionScreen() {
    returnTo = isMapSelected ? ScreenState::Map : ScreenState::MainMenu;
    menu::registerMenuScenes();
    engine::SceneManager::loadScene(menu::kMainMenuScene);
}

// Leaves the top buttons alone: callers first set the panel they are about to open, then refresh
// the buttons once.
void SwitchScreens::CloseAllPanels() {
    activePanelState = PanelState::Null;
    setActive(settingsPanel, false);
    setActive(userInfoPanel, false);
}

void SwitchScreens::ShowUserInfoPanel() {
    CloseAllPanels();
    activePanelState = PanelState::Pilot;
    setActive(userInfoPanel, true);
    ChangeTopMenuButtonState();
}

void SwitchScreens::ShowSettingsPanel() {
    CloseAllPanels();
    activePanelState = PanelState::Settings;
    // The settings manager, when there is one, does the showing itself; the bare panel is the
    // fallback.
    if (settingsManager)
        settingsManager->ShowSettingsPanel();
    else
        setActive(settingsPanel, true);
    ChangeTopMenuButtonState();
}

void SwitchScreens::ClosePanelsFromUI() {
    CloseAllPanels();
    ChangeTopMenuButtonState();
}

// With no panel open, the current screen's button is off. With one open, both screen buttons are
// on and just that panel's own button is off: on the map with the pilot panel open, map, car and
// settings can be tapped and pilot cannot.
void SwitchScreens::ChangeTopMenuButtonState() {
    if (activePanelState == PanelState::Null) {
        interactable(mapButton, activeScreenState != ScreenState::Map);
        interactable(carButton, activeScreenState != ScreenState::Car);
        interactable(pilotButton, true);
        interactable(settingsButton, true);
    } else {
        interactable(mapButton, true);
        interactable(carButton, true);
        interactable(pilotButton, activePanelState != PanelState::Pilot);
        interactable(settingsButton, activePanelState != PanelState::Settings);
    }
}

namespace {
void click() {
    // The sound is a callable that may be unset, so it is tested before the call.
    if (auto& sound = GarageManager::clickSound()) sound();
}
}  // namespace

void SwitchScreens::rateApp() {
    if (auto* garage = GarageManager::Instance())
        garage->rateApp();  // plays the click itself
    else
        click();
}

void SwitchScreens::ShowLeaderboard() {
    click();
    if (auto* garage = GarageManager::Instance()) garage->ShowLeaderboard();
    menu::addScrollIntro("GameServicesUI/Leaderboards/BoardsBar");
}

void SwitchScreens::ShowAchievements() {
    click();
    auto* gp = GooglePlayManager::Instance();
    // Without a signed-in player the tap gives its click and nothing more.
    if (gp && gp->Authenticated()) gp->ShowAchievementsUI();
}

void SwitchScreens::ShowQuests() {
    click();
}

void SwitchScreens::ShowFirstTimePopupSprint() {
    setActive(firstTimeSprintPopUp, true);
}
void SwitchScreens::ShowFirstTimePopupTimeCh() {
    setActive(firstTimeTimeChPopUp, true);
}
void SwitchScreens::ShowFirstTimePopupSpeedTrap() {
    setActive(firstTimeSpeedTrapPopUp, true);
}

}  // namespace game
