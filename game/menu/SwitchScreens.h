#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class WorldManager;
class TrackManager;

// The menu's screen switcher (on "MenuCanvas"): exactly one screen shows at a time.
class SwitchScreens : public engine::Component {
  public:
    enum class ScreenState { MainMenu = 0, Map = 1, Car = 2 };

    engine::GameObject* mainMenu = nullptr;
    engine::GameObject* selectMapScreen = nullptr;    // world and track choice
    engine::GameObject* selectTrackScreen = nullptr;  // game-type choice of one track
    WorldManager* worldManager = nullptr;
    TrackManager* trackManager = nullptr;
    ScreenState activeScreenState = ScreenState::MainMenu;

    void CloseAllScreens();
    void switchScreenToMainMenu();
    void switchScreenToSelectLevel();
    void switchScreenToSelectGameType();
};

}  // namespace game
