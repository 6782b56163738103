#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/render/Renderer.h"

namespace app {

// One run of the game in a window, the same for every window mode (play, race, screenshot, script):
//   open the window -> setUp (load the scene) -> frames until a stop -> teardown.
// Teardown always runs in one order, also when a step throws: Engine::reset() drops the scene
// while the physics, audio and render backends still exist, then the window closes.
struct WindowLoop {
    engine::WindowOptions window;
    // Seconds per frame for repeatable runs (screenshots, scripts); none: the wall clock's time
    // since the last frame, paced to Application::targetFrameRate().
    std::optional<float> fixedDt;
    // Runs once the window is open; an exception ends the run after teardown.
    std::function<void()> setUp;
    // Asked after every frame; a value ends the loop with that exit code. Application::quit()
    // (the window closed, the quit dialog) ends it with 0, as does SIGTERM/SIGINT (see StopSignal.h).
    std::function<std::optional<int>()> afterFrame;
    // Runs after the last frame, while the scene and the backends still exist.
    std::function<void()> beforeTeardown;
};

struct WindowLoopResult {
    int code = 0;
    int frames = 0;
    std::string error;  // why the window did not open (code 1)
};

WindowLoopResult runWindowLoop(const WindowLoop& loop);

}  // namespace app
