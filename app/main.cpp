// gaterush: the game, and its headless developer modes.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/CommandLine.h"
#include "app/StopSignal.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Font.h"

namespace {
void usage() {
    std::printf(
        "usage: gaterush [--headless] [--data-dir DIR] [MODE OPTIONS]\n  (no mode)  play in a window\n");
    for (auto& m : app::modes()) std::printf("  %s\n", m.usage);
}

std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/gaterush";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/gaterush";
    return "gaterush-data";
}
}  // namespace

int main(int argc, char** argv) {
    app::CommandLine cl(argc, argv);
    if (cl.has("--help") || cl.has("-h")) {
        usage();
        return 0;
    }
    if (cl.args().size() == 1 && cl.has("--version")) {
        std::printf("gaterush %s\n", engine::Application::version().c_str());
        return 0;
    }
    try {
        // the mode, then the whole line checked against it before anything is touched
        const app::Mode* chosen = nullptr;
        {
            auto ordered = app::modes();
            // --screenshot is also an option of other modes (a race's frame): they come first
            std::stable_partition(ordered.begin(), ordered.end(),
                                  [](const app::Mode& m) { return std::string(m.flag) != "--screenshot"; });
            for (auto& m : ordered)
                if (!chosen && cl.has(m.flag))
                    for (auto& r : app::modes())
                        if (std::string(r.flag) == m.flag) chosen = &r;
            if (!chosen)
                for (auto& m : app::modes())
                    if (std::string(m.flag) == "--play") chosen = &m;
        }
        if (chosen) cl.checkFor(*chosen);
        // the platform backends of this program (headless runs use the null ones)
        engine::useOgreBackend();
        engine::ui::useFreeTypeFonts();
        engine::audio::useOpenAlDevice();
        engine::Engine::installSubsystems();
        engine::Application::setHeadless(cl.has("--headless"));
        engine::Application::setPersistentDataPath(cl.value("--data-dir", defaultDataDir()));
        if (const char* c = std::getenv("GATERUSH_CONTENT"); c && *c) engine::Application::setContentPath(c);
        if (chosen) {
            const int code = chosen->run(cl);
            app::endByStopSignal();  // a window run stopped by a signal ends by it, saved and torn down
            return code;
        }
        std::fprintf(stderr, "gaterush: this build has no window mode yet; try --headless --selftest\n");
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gaterush: %s\n", e.what());
        return 2;
    }
}
