#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class WorldManager;
class TrackManager;
class SettingsManager;

// The menu's screen switcher (on "MenuCanvas"): exactly one screen shows at a time, at most one
// side panel (pilot, settings), the top menu's buttons follow, and the menu camera is told where
// to go. The car screen is the "Garage" scene: entering it from the game-type choice offers
// "RACE" there; leaving it comes back here to the map choice or the main menu.
class SwitchScreens : public engine::Component {
  public:
    enum class ScreenState { MainMenu = 0, Map = 1, Car = 2 };
    enum class CameraPositions {
        MainMenu = 0,
        Cosmetics = 1,
        Selectmap = 2,
        Performance = 3,
        CarSelect = 4,
        CosmeticsDecal = 5,
        CosmeticsFrontDecal = 6,
        CosmeticsWheel = 7
    };
    enum class PanelState { Pilot, Settings, Null };

    engine::GameObject* mainMenu = nullptr;
    engine::GameObject* selectMapScreen = nullptr;    // world and track choice
    engine::GameObject* selectTrackScreen = nullptr;  // game-type choice of one track
    engine::GameObject* userInfoPanel = nullptr;      // the pilot panel
    engine::GameObject* settingsPanel = nullptr;
    SettingsManager* settingsManager = nullptr;
    engine::GameObject* firstTimeSprintPopUp = nullptr;
    engine::GameObject* firstTimeTimeChPopUp = nullptr;
    engine::GameObject* firstTimeSpeedTrapPopUp = nullptr;
    engine::GameObject* mapButton = nullptr;
    engine::GameObject* carButton = nullptr;
    engine::GameObject* pilotButton = nullptr;
    engine::GameObject* settingsButton = nullptr;
    WorldManager* worldManager = nullptr;
    TrackManager* trackManager = nullptr;

    ScreenState activeScreenState = ScreenState::MainMenu;
    PanelState activePanelState = PanelState::Null;
    CameraPositions activeCameraPosition = CameraPositions::MainMenu;
    // The car screen was reached from the game-type choice (so it offers "RACE"); kept across the
    // trip to the garage scene and back.
    static inline bool isMapSelected = false;
    // The screen the next menu load opens on (the way back from the garage).
    static inline ScreenState returnTo = ScreenState::MainMenu;

    void start() override;
    void CloseAllScreens();
    void switchScreenToMainMenu();
    void switchScreenToSelectLevel();
    void switchScreenToSelectGameType();
    void switchScreenToSelectCar();
    void SwitchScreenToCarSelectionFromMapSelection();
    void SwitchScreenToCarSelectionFromTopMenu();
    // From the garage scene: back to the map choice when it was entered from there, else the menu.
    static void BackFromCarSelectionScreen();

    void ShowUserInfoPanel();
    void ShowSettingsPanel();
    void CloseAllPanels();
    void ClosePanelsFromUI();
    void ChangeTopMenuButtonState();

    // The services of the main screen: the store page, the leaderboards and achievements of the
    // game services, and the quests (a click only).
    void rateApp();
    void ShowLeaderboard();
    void ShowAchievements();
    void ShowQuests();

    void ShowFirstTimePopupSprint();
    void ShowFirstTimePopupTimeCh();
    void ShowFirstTimePopupSpeedTrap();
};

}  // namespace game
