// --screenshot FILE [--after SECONDS]: renders a scene in a window and saves one frame as PNG.
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "app/WindowLoop.h"
#include "app/WindowSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/demo/DemoScene.h"
#include "game/race/TrackScene.h"

namespace {

// A scene without a camera (a bare track, say) still gets a picture: a view from above and to the
// south of everything drawn, with a sun if it has none.
void addOverviewCamera() {
    using namespace engine;
    // The box starts inside out, so the first point sampled replaces both corners; if nothing is
    // sampled, lo stays above hi, which the check after the loop detects.
    vec3 lo(1e30f), hi(-1e30f);
    for (auto* r : GameObject::findObjectsOfType<MeshRenderer>()) {
        if (!r->mesh) continue;
        const auto& m = r->transform().localToWorldMatrix();
        // Every seventh vertex is enough for a rough box: 20 vertices give indices 0, 7 and 14.
        // Index 0 is included, so even a tiny mesh counts, but the true extent can be slightly
        // larger.
        for (std::size_t i = 0; i < r->mesh->positions.size(); i += 7) {
            vec3 p = vec3(m * vec4(r->mesh->positions[i], 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (lo.x > hi.x) lo = hi = vec3(0);
    vec3 centre = (lo + hi) * 0.5f;
    // Half the box's diagonal, with a floor of 10 so that an empty or tiny scene still gets a
    // usable viewing distance and far plane.
    float radius = std::max(10.0f, glm::length(hi - lo) * 0.5f);
    auto* go = GameObject::create("Screenshot Camera");
    auto* cam = go->addComponent<Camera>();
    // The camera stands about 1.58 radii from the centre (0.9 up, 1.3 back), so the far side of
    // the bounding sphere is about 2.58 radii away, well within 6.
    cam->farClipPlane = radius * 6;
    cam->fieldOfView = 50;
    go->transform().setPosition(centre + vec3(0, radius * 0.9f, -radius * 1.3f));
    go->transform().lookAt(centre);
    if (GameObject::findObjectsOfType<Light>().empty()) {
        auto* sun = GameObject::create("Screenshot Sun");
        sun->transform().setEulerAngles(vec3(50, 30, 0));
        sun->addComponent<Light>()->shadows = engine::Light::Shadows::Soft;
    }
}

// Validates the options and registers the scenes before the window loop starts; the loop's
// callbacks then load the scene, count frames and save the picture on the last one.
int runScreenshot(const app::CommandLine& cl) {
    auto file = cl.value("--screenshot");
    if (!file) {
        std::fprintf(stderr, "gaterush: --screenshot needs a file name (e.g. --screenshot shot.png)\n");
        return 2;
    }
    if (engine::Application::isHeadless()) {
        std::fprintf(
            stderr,
            "gaterush: --screenshot draws in a window; leave out --headless (xvfb-run provides a display)\n");
        return 2;
    }
    const double after = cl.doubleValue("--after", 0.5);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(after >= 0 && after <= 600)) {
        std::fprintf(stderr, "gaterush: --after expects seconds between 0 and 600\n");
        return 2;
    }
    engine::WindowOptions win;
    if (std::string error; !app::applyWindowSettings(cl, win, error)) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        return 2;
    }
    game::demo::registerDemoScenes();
    game::registerTrackScenes();
    game::demo::demoOptions().hud = !cl.has("--no-hud");
    const std::string scene = cl.value("--scene", "Demo");
    if (!engine::SceneManager::hasScene(scene)) {
        std::fprintf(stderr, "gaterush: no scene named '%s'\n", scene.c_str());
        return 2;
    }
    // a fixed step makes the same picture every run
    const float dt = static_cast<float>(cl.doubleValue("--fixed-dt", 1.0 / 60.0));
    if (!(dt > 0 && dt <= 1)) throw std::invalid_argument("--fixed-dt expects seconds between 0 and 1");
    // Rounded up so that at least the requested time is simulated: 0.5 s at 1/60 gives 30 frames.
    // With --after 0 the maximum still asks for one frame, as there must be something to save.
    const int frames = std::max(1, static_cast<int>(std::ceil(after / dt)));
    app::WindowLoop loop;
    loop.window = win;
    loop.fixedDt = dt;
    loop.setUp = [&] {
        engine::SceneManager::loadScene(scene);
        // Asked only after loading, since the scene may bring its own camera.
        if (engine::Camera::allCameras().empty()) addOverviewCamera();
    };
    int frame = 0;
    std::string error;
    loop.afterFrame = [&]() -> std::optional<int> {
        // An empty result keeps the loop running; a value ends it and becomes the exit code.
        if (++frame < frames) return std::nullopt;
        return engine::Renderer::saveScreenshot(*file, &error) ? 0 : 1;
    };
    auto run = app::runWindowLoop(loop);
    if (run.code != 0) {
        // The loop's own error takes precedence; when it is empty, the message comes from
        // saveScreenshot, which filled the local string.
        std::fprintf(stderr, "gaterush: %s\n", (run.error.empty() ? error : run.error).c_str());
        return run.code;
    }
    std::printf("saved %s\n", file->c_str());
    return 0;
}

app::ModeRegistration reg{
    {"--screenshot",
     "--screenshot FILE [--after S] [--scene NAME] [--size WxH] [--quality 6-11] [--no-hud]\n"
     "                             render a scene (default: Demo; also DemoRace, the tracks)\n"
     "                             and save a PNG",
     &runScreenshot}};

}  // namespace
