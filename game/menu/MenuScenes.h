#pragma once

namespace game::menu {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kMainMenuScene = "MainMenu";

// Registers "Startup" (build index 0 when called before any other registration) and "MainMenu".
// Calling it again is harmless.
void registerMenuScenes();

// The garage scene reached from the menu: "BACK" to the menu, and "RACE" (to the loading screen)
// when the car screen was entered from the game-type choice.
void addGarageRaceBar();

}  // namespace game::menu
