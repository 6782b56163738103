// No mode flag: the windowed game loop. Starts at "Startup" when the game has registered it, and
// shows the demo scene until then.
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/content/TrackBuilder.h"
#include "game/demo/DemoScene.h"

namespace {

int runPlay(const app::CommandLine& cl) {
    if (engine::Application::isHeadless()) {
        std::fprintf(stderr, "gaterush: playing needs a window; with --headless choose a mode (see --help)\n");
        return 2;
    }
    game::demo::registerDemoScenes();
    game::content::registerTrackScenes();
    // Until the menu exists, playing means a Time Challenge on the first track.
    if (!cl.value("--scene") && !engine::SceneManager::hasScene("Startup")) {
        for (auto& m : app::modes())
            if (std::string(m.flag) == "--race") {
                std::vector<std::string> args = {"--race", "RacePark_1", "--game-type", "TimeChallange",
                                                 "--difficulty", "Normal"};
                for (auto& a : cl.args()) args.push_back(a);
                return m.run(app::CommandLine(args));
            }
    }
    const std::string scene = cl.value("--scene", engine::SceneManager::hasScene("Startup") ? "Startup" : "DemoRace");
    if (!engine::SceneManager::hasScene(scene)) {
        std::fprintf(stderr, "gaterush: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    std::string error;
    engine::WindowOptions win;
    win.stepTimeoutSeconds = 0;  // a player may pause the process; no watchdog here
    if (!engine::Renderer::start(win, &error)) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        return 1;
    }
    engine::SceneManager::loadScene(scene);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!engine::Application::quitRequested()) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        engine::Engine::step(dt);
        if (int fps = engine::Application::targetFrameRate(); fps > 0) {
            auto next = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
    }
    engine::Engine::shutdown();
    engine::Renderer::stop();
    return 0;
}

app::ModeRegistration reg{{"--play", "--play [--scene NAME]       play in a window (the default)", &runPlay}};

}  // namespace
