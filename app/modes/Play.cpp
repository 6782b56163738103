// No mode flag: the windowed game loop, from the "Startup" scene (--scene NAME starts elsewhere).
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowLoop.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/services/UrlOpener.h"
#include "game/ai/RaceOpponents.h"
#include "game/demo/DemoScene.h"
#include "game/menu/MenuScenes.h"
#include "game/progression/ProgressionSetup.h"
#include "game/race/TrackScene.h"
#include "game/services/Services.h"
#include "game/settings/AudioManager.h"
#include "game/settings/SettingsAndAudio.h"

namespace {

int runPlay(const app::CommandLine& cl) {
    if (engine::Application::isHeadless()) {
        std::fprintf(stderr,
                     "gaterush: playing needs a window; with --headless choose a mode (see --help)\n");
        return 2;
    }
    // the menu's sounds are made on a worker while the profile loads
    game::AudioManager::PrepareSounds();
    game::menu::registerMenuScenes();  // first: "Startup" is build index 0
    game::demo::registerDemoScenes();
    game::registerTrackScenes();
    const std::string scene = cl.value("--scene", "Startup");
    if (!engine::SceneManager::hasScene(scene)) {
        std::fprintf(stderr, "gaterush: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    // the races the menu starts count: the profile is loaded, results saved, opponents and
    // settings in every track scene, consent and advertising once per run
    try {
        if (!game::startPlayerData(engine::Application::contentPath(), "")) return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gaterush: %s\n", e.what());
        return 2;
    }
    game::installRaceProgression();
    game::installSettingsAndAudio();
    game::installOpponents();
    game::startServices(game::servicesConfigFromSettings());
    engine::services::UrlOpener::useSystemOpener();  // only the played game opens the store page
    app::WindowLoop loop;
    loop.window.stepTimeoutSeconds = 0;  // a player may pause the process; no watchdog here
    loop.setUp = [&] { engine::SceneManager::loadScene(scene); };
    auto run = app::runWindowLoop(loop);
    if (run.code == 1 && !run.error.empty()) std::fprintf(stderr, "gaterush: %s\n", run.error.c_str());
    return run.code;
}

app::ModeRegistration reg{{"--play", "--play [--scene NAME]       play in a window (the default)", &runPlay}};

}  // namespace
