#pragma once
#include <string>

namespace game::demo {

// A small drivable-looking scene for screenshots, the rendering test and the render benchmark:
// a closed track with kerbs and walls, cars driving laps, a sun with shadows and the race HUD.
// "Demo" has the player's car alone; "DemoRace" has the player's car and four AI cars.
struct DemoOptions {
    bool hud = true;
    bool animate = true;  // cars drive round the track
    std::string track = "RacePark_1";
};
DemoOptions& demoOptions();

// Registers "Demo" and "DemoRace" (once; safe to call again after an engine reset).
void registerDemoScenes();

}  // namespace game::demo
