// --script FILE [--headless] [--size WxH] [--fixed-dt S]: runs UI steps from a file (see README,
// "UI scripts") in a window, or headless. Each step is logged; the first failing step ends the
// run with a message naming the line, the step and the path. Exit 0 when every step passed, 1 when
// a step failed, 2 for bad options or an unreadable script.
#include <cstdio>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "game/script/GameSteps.h"
#include "game/script/ScriptRunner.h"

namespace {

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        std::size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        return a == x && b == s.size() - x - 1 && w >= 16 && h >= 16 && w <= 8192 && h <= 8192;
    } catch (...) {
        return false;
    }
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
    int width = 1280, height = 720;
    if (auto size = cl.value("--size"); size && !parseSize(*size, width, height)) {
        std::fprintf(stderr, "gaterush: --size expects WIDTHxHEIGHT (e.g. 1280x720), got '%s'\n",
                     size->c_str());
        return 2;
    }
    const bool window = !engine::Application::isHeadless();
    std::string error;
    if (window) {
        engine::WindowOptions win;
        win.width = width;
        win.height = height;
        win.stepTimeoutSeconds = 30.0f;  // a script must not hang on a stuck frame
        if (!engine::Renderer::start(win, &error)) {
            std::fprintf(stderr, "gaterush: %s\n", error.c_str());
            return 1;
        }
    } else {
        engine::Screen::setSize(width, height);
    }
    game::script::ScriptHost host;
    host.frameSeconds = dt;
    host.stepFrame = [](float step) { engine::Engine::step(step); };
    if (window)
        host.screenshot = [](const std::string& png, std::string& err) {
            return engine::Renderer::saveScreenshot(png, &err);
        };
    int code = 0;
    {
        auto runner = std::make_unique<game::script::ScriptRunner>(host);
        game::script::addGameSteps(*runner);
        if (!runner->runFile(*file, error)) {
            std::fprintf(stderr, "gaterush: %s\n", error.c_str());
            code = error.find("cannot read the script") != std::string::npos ? 2 : 1;
        } else {
            std::printf("script passed: %s\n", file->c_str());
        }
        // drop the scene while the backends still exist, then what the steps kept
        engine::Engine::reset();
    }
    if (window) engine::Renderer::stop();
    return code;
}

app::ModeRegistration reg{
    {"--script",
     "--script FILE [--size WxH] [--fixed-dt S]\n"
     "                             run UI steps (tap, wait, wait-for, expect, key, drag,\n"
     "                             screenshot, race, expect-outcome, profile-json); window or --headless",
     &runScript}};

}  // namespace
