// Start-up to an interactive menu: from the profile load (the "Startup" scene's "Fetching driver
// data") until the main menu's screen switcher has started and takes taps; headless, a new player
// and a returning one, 20 runs each. Goal: under 1 s. The windowed game logs the same moment as
// "start-up: menu interactive after ..." (counted from the process start): with a display (run
// under xvfb-run) the program beside this one is started in a window 10 times and that line read.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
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

// One start of the game in a window: the seconds its log gives for the interactive menu, or -1.
double windowStart(const std::string& program, const std::string& dir) {
    const std::string log = dir + "/window.log";
    std::fflush(stdout);  // the child must not print what this one has buffered
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        FILE* out = std::freopen(log.c_str(), "w", stdout);
        if (!out || !std::freopen(log.c_str(), "a", stderr)) _exit(127);
        execl(program.c_str(), program.c_str(), "--data-dir", (dir + "/data").c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    double seconds = -1;
    for (int i = 0; i < 300 && seconds < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        const auto at = s.find("menu interactive after ");
        if (at != std::string::npos && s.find(" s", at + 23) != std::string::npos)
            seconds = std::stod(s.substr(at + 23));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return seconds;  // it ended by itself
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return seconds;
}

}  // namespace

int main(int, char** argv) {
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
    const std::string program = (std::filesystem::path(argv[0]).parent_path() / "gaterush").string();
    if (!std::getenv("DISPLAY") || !std::filesystem::exists(program)) {
        std::printf("start-up in a window: skipped (no display, or no %s)\n", program.c_str());
    } else {
        std::vector<double> t;
        for (int i = 0; i < 10; ++i) {
            const std::string dir = root + "/window" + std::to_string(i);
            std::filesystem::create_directories(dir);
            t.push_back(windowStart(program, dir));
        }
        std::sort(t.begin(), t.end());
        const bool pass = t.front() >= 0 && t[t.size() / 2] < 1.0;
        ok = ok && pass;
        std::printf(
            "start-up in a window (new player, from the process start), median %.0f ms, best %.0f ms, "
            "worst %.0f ms (goal < 1000 ms) %s\n",
            t[t.size() / 2] * 1000, t.front() * 1000, t.back() * 1000, pass ? "PASS" : "FAIL");
    }
    std::filesystem::remove_all(root);
    return ok ? 0 : 1;
}
