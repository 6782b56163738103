// No mode flag: the windowed game loop. Starts at "Startup" when the game has registered it, and
// shows the demo scene until then.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowLoop.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "game/demo/DemoScene.h"
#include "game/race/TrackScene.h"

namespace {

int runPlay(const app::CommandLine& cl) {
    if (engine::Application::isHeadless()) {
        std::fprintf(stderr,
                     "gaterush: playing needs a window; with --headless choose a mode (see --help)\n");
        return 2;
    }
    game::demo::registerDemoScenes();
    game::registerTrackScenes();
    // Until the menu exists, playing means a Time Challenge on the first track.
    if (!cl.value("--scene") && !engine::SceneManager::hasScene("Startup")) {
        for (auto& m : app::modes())
            if (std::string(m.flag) == "--race") {
                std::vector<std::string> args = {"--race",        "RacePark_1",   "--game-type",
                                                 "TimeChallange", "--difficulty", "Normal"};
                for (auto& a : cl.args()) args.push_back(a);
                return m.run(app::CommandLine(args));
            }
    }
    const std::string scene =
        cl.value("--scene", engine::SceneManager::hasScene("Startup") ? "Startup" : "DemoRace");
    if (!engine::SceneManager::hasScene(scene)) {
        std::fprintf(stderr, "gaterush: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    app::WindowLoop loop;
    loop.window.stepTimeoutSeconds = 0;  // a player may pause the process; no watchdog here
    loop.setUp = [&] { engine::SceneManager::loadScene(scene); };
    auto run = app::runWindowLoop(loop);
    if (run.code == 1 && !run.error.empty()) std::fprintf(stderr, "gaterush: %s\n", run.error.c_str());
    return run.code;
}

app::ModeRegistration reg{{"--play", "--play [--scene NAME]       play in a window (the default)", &runPlay}};

}  // namespace
