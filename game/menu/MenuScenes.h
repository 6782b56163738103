#pragma once

namespace game::menu {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kMainMenuScene = "MainMenu";

// Registers "Startup" (build index 0 when called before any other registration) and "MainMenu".
// Calling it again is harmless.
void registerMenuScenes();

}  // namespace game::menu
