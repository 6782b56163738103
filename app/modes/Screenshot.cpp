// --screenshot FILE [--after SECONDS]: renders a scene in a window and saves one frame as PNG.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/demo/DemoScene.h"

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

int runScreenshot(const app::CommandLine& cl) {
    auto file = cl.value("--screenshot");
    if (!file) {
        std::fprintf(stderr, "gaterush: --screenshot needs a file name (e.g. --screenshot shot.png)\n");
        return 2;
    }
    if (engine::Application::isHeadless()) {
        std::fprintf(stderr, "gaterush: --screenshot draws in a window; leave out --headless (xvfb-run provides a display)\n");
        return 2;
    }
    const double after = cl.doubleValue("--after", 0.5);
    if (!(after >= 0 && after <= 600)) {
        std::fprintf(stderr, "gaterush: --after expects seconds between 0 and 600\n");
        return 2;
    }
    engine::WindowOptions win;
    if (auto size = cl.value("--size"); size && !parseSize(*size, win.width, win.height)) {
        std::fprintf(stderr, "gaterush: --size expects WIDTHxHEIGHT (e.g. 1280x720), got '%s'\n", size->c_str());
        return 2;
    }
    if (cl.has("--quality")) engine::QualitySettings::setQualityLevel(cl.intValue("--quality", 7));
    game::demo::registerDemoScenes();
    game::demo::demoOptions().hud = !cl.has("--no-hud");
    const std::string scene = cl.value("--scene", "Demo");
    if (!engine::SceneManager::hasScene(scene)) {
        std::fprintf(stderr, "gaterush: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    std::string error;
    if (!engine::Renderer::start(win, &error)) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        return 1;
    }
    engine::SceneManager::loadScene(scene);
    // a fixed step makes the same picture every run
    const float dt = static_cast<float>(cl.doubleValue("--fixed-dt", 1.0 / 60.0));
    const int frames = std::max(1, static_cast<int>(std::ceil(after / dt)));
    for (int i = 0; i < frames && !engine::Application::quitRequested(); ++i) engine::Engine::step(dt);
    bool ok = engine::Renderer::saveScreenshot(*file, &error);
    engine::Renderer::stop();
    engine::Engine::reset();
    if (!ok) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        return 1;
    }
    std::printf("saved %s\n", file->c_str());
    return 0;
}

app::ModeRegistration reg{{"--screenshot",
                           "--screenshot FILE [--after S] [--scene NAME] [--size WxH] [--quality 6-11] [--no-hud]\n"
                           "                             render a scene (default: the demo) and save a PNG",
                           &runScreenshot}};

}  // namespace
