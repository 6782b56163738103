// --script FILE [--headless] [--size WxH] [--fixed-dt S]: runs UI steps from a file (see README,
// "UI scripts") in a window, or headless. Each step is logged; the first failing step ends the
// run with a message naming the line, the step and the path. Exit 0 when every step passed, 1 when
// a step failed, 2 for bad options or an unreadable script.
#include <cstdio>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/StopSignal.h"
#include "app/WindowLoop.h"
#include "app/WindowSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "game/progression/ProgressionSetup.h"
#include "game/script/GameSteps.h"
#include "game/script/ScriptRunner.h"

namespace {

int runSteps(const std::string& file, game::script::ScriptHost host) {
    game::script::ScriptRunner runner(std::move(host));
    game::script::addGameSteps(runner);
    std::string error;
    int code = 0;
    if (!runner.runFile(file, error)) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        code = error.find("cannot read the script") != std::string::npos ? 2 : 1;
    } else {
        std::printf("script passed: %s\n", file.c_str());
    }
    // drop the scene before what the steps kept (a race session) goes
    engine::Engine::reset();
    return code;
}

int runScript(const app::CommandLine& cl) {
    auto file = cl.value("--script");
    if (!file) {
        std::fprintf(stderr, "gaterush: --script needs a file of steps (e.g. --script flow.txt)\n");
        return 2;
    }
    const float dt = static_cast<float>(cl.doubleValue("--fixed-dt", 1.0 / 60.0));
    if (!(dt > 0 && dt <= 0.1f)) {
        std::fprintf(stderr, "gaterush: --fixed-dt expects seconds between 0 and 0.1\n");
        return 2;
    }
    app::WindowLoop loop;
    std::string error;
    if (!app::applyWindowSettings(cl, loop.window, error)) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        return 2;
    }
    // a race played from a script counts like any other: the profile is loaded, the results saved
    try {
        if (!game::startPlayerData(engine::Application::contentPath(), "")) return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gaterush: %s\n", e.what());
        return 2;
    }
    game::installRaceProgression();
    game::script::ScriptHost host;
    host.frameSeconds = dt;
    host.stepFrame = [](float step) { engine::Engine::step(step); };
    if (engine::Application::isHeadless()) {
        engine::Screen::setSize(loop.window.width, loop.window.height);  // layouts see the asked-for screen
        return runSteps(*file, host);
    }
    host.stopReason = [] { return app::stopReason(); };
    host.screenshot = [](const std::string& png, std::string& err) {
        return engine::Renderer::saveScreenshot(png, &err);
    };
    // the steps run the frames themselves; the loop opens the window and tears down in its order
    loop.window.stepTimeoutSeconds = 30.0f;  // a script must not hang on a stuck frame
    loop.fixedDt = dt;
    int code = 0;
    loop.setUp = [&] { code = runSteps(*file, host); };
    loop.afterFrame = [&]() -> std::optional<int> { return code; };
    auto result = app::runWindowLoop(loop);
    if (result.code == 1 && !result.error.empty()) {
        std::fprintf(stderr, "gaterush: %s\n", result.error.c_str());
        return 1;
    }
    return code;
}

app::ModeRegistration reg{
    {"--script",
     "--script FILE [--size WxH] [--quality 6-11] [--fixed-dt S]\n"
     "                             run UI steps (tap, wait, wait-for, expect, key, drag,\n"
     "                             screenshot, race, expect-outcome, profile-json); window or --headless",
     &runScript}};

}  // namespace
