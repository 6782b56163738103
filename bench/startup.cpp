// Start-up to an interactive menu: from the profile load (the "Startup" scene's "Fetching driver
// data") until the main menu's screen switcher has started and takes taps; headless, a new player
// and a returning one, 20 runs each. Goal: under 1 s. The windowed game logs the same moment as
// "start-up: menu interactive after ...".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/menu/MenuScenes.h"
#include "game/menu/SwitchScreens.h"
#include "game/progression/ProgressionSetup.h"

using Clock = std::chrono::steady_clock;

namespace {

// Seconds from the profile load to the menu's first interactive frame.
double oneStart(const std::string& dir) {
    engine::Prefs::close();
    engine::Engine::reset();
    engine::Application::setPersistentDataPath(dir);
    engine::Application::setContentPath(GATERUSH_CONTENT_DIR);
    const auto t0 = Clock::now();
    if (!game::startPlayerData(GATERUSH_CONTENT_DIR, "")) return -1;
    game::menu::registerMenuScenes();
    engine::SceneManager::loadScene("Startup");
    for (int frame = 0; frame < 600; ++frame) {
        engine::Engine::step(1.0f / 60);
        auto* s = engine::GameObject::findObjectOfType<game::SwitchScreens>();
        if (s && s->started()) return std::chrono::duration<double>(Clock::now() - t0).count();
    }
    return -1;
}

}  // namespace

int main() {
    engine::Log::setSink([](engine::LogLevel, std::string_view) {});
    char tmpl[] = "/tmp/gaterush-bench-startup-XXXXXX";
    const std::string root = mkdtemp(tmpl);
    bool ok = true;
    for (const char* who : {"new player", "returning player"}) {
        std::vector<double> t;
        for (int i = 0; i < 20; ++i) {
            const std::string dir =
                root + "/" + (who[0] == 'n' ? "new" + std::to_string(i) : std::string("back"));
            t.push_back(oneStart(dir));
        }
        std::sort(t.begin(), t.end());
        const bool pass = t.front() >= 0 && t.back() < 1.0;
        ok = ok && pass;
        std::printf(
            "start-up to an interactive menu, %-16s median %.1f ms, worst %.1f ms (goal < 1000 ms) %s\n", who,
            t[t.size() / 2] * 1000, t.back() * 1000, pass ? "PASS" : "FAIL");
    }
    engine::Prefs::close();
    std::filesystem::remove_all(root);
    return ok ? 0 : 1;
}
