// Render benchmark: the race demo (a track, five cars, the HUD) at 1280x720 in a window, drawn by
// the OGRE backend. Without a display it re-runs itself under Xvfb, where Mesa's software
// rasteriser (llvmpipe) draws. Prints average fps and the worst frame per quality level.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"
#include "game/demo/DemoScene.h"

namespace {

// worstMs and p99Ms time a whole engine step, so game and physics count in them as well as
// drawing. syncMs is a part of renderMs, not an addition to it.
struct Result {
    double avgFps, worstMs, p99Ms;
    int frames;
    double renderMs;  // average spent in the renderer (sync + draw); the rest is game and physics
    double syncMs;    // of which reading the scene
};

using clock = std::chrono::steady_clock;

// Runs one quality level from a reset engine. buildSeconds covers loading the scene and its first
// step; firstFrameAt is the moment after that step, which main compares with the program's start.
// The scene is still loaded on return, so the caller can read the renderer's counts for it. frames
// must be above zero: the results divide by it and take the last sorted element.
Result measure(int quality, int frames, clock::time_point* firstFrameAt, double* buildSeconds) {
    engine::Engine::reset();
    engine::QualitySettings::setQualityLevel(quality);

    game::demo::registerDemoScenes();
    const auto loadStart = clock::now();
    engine::SceneManager::loadScene("DemoRace");
    const float dt = 1.0f / 60;
    engine::Engine::step(dt);
    *firstFrameAt = clock::now();
    *buildSeconds = std::chrono::duration<double>(*firstFrameAt - loadStart).count();
    for (int i = 0; i < 30; ++i) engine::Engine::step(dt);  // shaders compiled, caches warm
    std::vector<double> ms;
    ms.reserve(frames);
    auto start = clock::now();
    // These totals keep adding up, so their values from before the loop are subtracted at the end.
    // That keeps the load and the 30 warm-up steps out of the averages.
    const double renderBefore = engine::Renderer::stats().totalFrameMs;
    const double syncBefore = engine::Renderer::stats().totalSyncMs;
    for (int i = 0; i < frames; ++i) {
        auto t0 = clock::now();
        engine::Engine::step(dt);
        ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    }
    double total = std::chrono::duration<double>(clock::now() - start).count();
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    // The average is frames over elapsed time, not a mean of per-frame rates: 600 frames in 8 s
    // give 75 fps. For the 99th percentile 600 frames pick index 594, which leaves five slower
    // ones; at the minimum of 60 frames it picks index 59, the same frame as the worst.
    return {frames / total,
            sorted.back(),
            sorted[std::size_t(sorted.size() * 0.99)],
            frames,
            (engine::Renderer::stats().totalFrameMs - renderBefore) / frames,
            (engine::Renderer::stats().totalSyncMs - syncBefore) / frames};
}

}  // namespace

int main(int argc, char** argv) {
    const char* display = std::getenv("DISPLAY");
    // The variable marks the re-run child, so a child that still finds no display goes on and
    // fails at the window instead of starting itself again without end.
    if ((!display || !*display) && !std::getenv("GATERUSH_BENCH_IN_XVFB")) {
        setenv("GATERUSH_BENCH_IN_XVFB", "1", 1);
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                                   const_cast<char*>("-s"), const_cast<char*>("-screen 0 1280x720x24"),
                                   argv[0]};
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        // execvp needs a null pointer after the last argument.
        args.push_back(nullptr);
        // On success this replaces the process and does not return, so the lines after it run only
        // when xvfb-run could not be started.
        execvp("xvfb-run", args.data());
        std::perror("bench_render: cannot run xvfb-run");
        return 1;
    }
    // The last argument, 0, keeps a value the caller has already set in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // Taken after the re-run, in the process that draws, so starting Xvfb is not counted.
    const auto programStart = clock::now();
    // atoi gives 0 for text that is not a number, and that too is raised to 60 frames.
    int frames = argc > 1 ? std::max(60, std::atoi(argv[1])) : 600;
    if (argc > 3) game::demo::demoOptions().track = argv[3];  // e.g. bench_render 600 7 Canal_1
    engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    engine::useOgreBackend();
    engine::ui::useFreeTypeFonts();
    std::string err;
    engine::WindowOptions win;
    win.width = 1280;
    win.height = 720;
    if (!engine::Renderer::start(win, &err)) {
        std::fprintf(stderr, "bench_render: %s\n", err.c_str());
        return 1;
    }
    std::printf(
        "race demo on %s, 5 cars + HUD, 1280x720, %d frames per level (goal: >= 60 fps, worst <= 40 ms)\n",
        game::demo::demoOptions().track.c_str(), frames);
    std::vector<int> levels = {7, 6, 11};
    if (argc > 2) {  // e.g. bench_render 600 7,9
        levels.clear();
        // For "7,9" atoi stops at the comma and gives 7, the rest becomes "9", and with no comma
        // left the string is emptied and the loop ends. An empty argument leaves no levels to
        // measure, and an empty item, as in "7,,9", counts as level 0.
        for (std::string l = argv[2]; !l.empty();) {
            levels.push_back(std::atoi(l.c_str()));
            auto c = l.find(',');
            l = c == std::string::npos ? "" : l.substr(c + 1);
        }
    }
    for (int q : levels) {
        clock::time_point firstFrameAt;
        double build = 0;
        Result r = measure(q, frames, &firstFrameAt, &build);
        // Printed for the first level, because a later level's time since the start would include
        // the runs before it.
        if (q == levels.front())
            std::printf(
                "first frame %.2f s after start (window opened, scene built and drawn; the scene alone "
                "%.2f s; goal: within 1 s)\n",
                std::chrono::duration<double>(firstFrameAt - programStart).count(), build);
        const auto& s = engine::Renderer::stats();
        // The two AA numbers are what the level asks for and what the renderer reports it uses.
        std::printf(
            "quality %2d (%-8s shadows %-3s AA x%d/%d): %7.1f fps average, worst %6.2f ms, 99th %6.2f ms "
            "(renderer %5.2f ms/frame, %4.2f of it scene sync) [%d renderers, %d particles, %d HUD "
            "batches]\n",
            q, engine::QualitySettings::level(q).name,
            engine::QualitySettings::level(q).shadows ? "on" : "off",
            engine::QualitySettings::level(q).antiAliasing, engine::Renderer::antiAliasing(), r.avgFps,
            r.worstMs, r.p99Ms, r.renderMs, r.syncMs, s.drawnRenderers, s.drawnParticles, s.overlayBatches);
    }
    engine::Renderer::stop();
    engine::Engine::reset();
    return 0;
}
