// --batch N [--game-type SpeedTrap|AIRace|TimeChallange] [--race TRACK] [--jobs J] [--json]
// Measured difficulty: N seeded headless races per game type and difficulty at pilot levels 1, 10
// and 20, the autopilot on the starting car, the shipped tracks in turn. Prints the share of races
// that earn at least one star with PASS/FAIL against the difficulty's band (Normal 80-100 %, Hard
// 40-80 %, Challenging 10-50 %); --json also prints one line per race. Exit code 0 when every band
// passes, 1 when one fails, 2 for bad options or design data. Without --game-type it measures the
// two game types raced against AI cars. --jobs runs that many races at once (worker processes).
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/ai/RaceBatch.h"
#include "game/content/TrackData.h"
#include "game/core/DesignData.h"

namespace {

using game::BatchRaceResult;

BatchRaceResult fromJson(const std::string& line) {
    auto j = nlohmann::json::parse(line);
    BatchRaceResult r;
    r.race.track = j["track"];
    r.race.gameType = *game::parseEnum<game::GameTypes>(j["gameType"].get<std::string>());
    r.race.difficulty = *game::parseEnum<game::Difficulty>(j["difficulty"].get<std::string>());
    r.race.pilotLevel = j["pilotLevel"];
    r.race.seed = j["seed"];
    r.outcome = j["result"];
    r.stars = j["stars"];
    r.rank = j["rank"];
    r.cars = j["cars"];
    r.longestStuck = j["longestStuck"];
    r.checkpointsSkipped = j["checkpointsSkipped"];
    r.contacts = j["contacts"].get<std::vector<int>>();
    r.limitedCars = j["limitedCars"];
    r.simulated = j["simulated"];
    r.wall = j["wall"];
    return r;
}

// Runs races[i] for every i with i % jobs == worker, writing one JSON line each to fd.
void worker(const std::vector<game::BatchRace>& races, int workerIndex, int jobs, int fd) {
    for (std::size_t i = static_cast<std::size_t>(workerIndex); i < races.size();
         i += static_cast<std::size_t>(jobs)) {
        std::string line = game::runBatchRace(races[i]).toJson() + "\n";
        for (std::size_t off = 0; off < line.size();) {
            ssize_t w = ::write(fd, line.data() + off, line.size() - off);
            if (w <= 0) return;
            off += static_cast<std::size_t>(w);
        }
    }
}

int runBatch(const app::CommandLine& cl) {
    engine::Application::setHeadless(true);
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const int n = cl.intValue("--batch", 0);
    if (n < 1 || n > 1000) {
        std::fprintf(stderr, "gaterush: --batch expects a number of races from 1 to 1000\n");
        return 2;
    }
    const int jobs = cl.intValue("--jobs", 1);
    if (jobs < 1 || jobs > 64) {
        std::fprintf(stderr, "gaterush: --jobs expects a number from 1 to 64\n");
        return 2;
    }
    std::vector<game::GameTypes> types{game::GameTypes::SpeedTrap, game::GameTypes::AIRace};
    if (auto g = cl.value("--game-type")) {
        auto t = game::parseEnum<game::GameTypes>(*g);
        if (!t) {
            std::fprintf(stderr, "gaterush: --game-type expects TimeChallange, SpeedTrap or AIRace\n");
            return 2;
        }
        types = {*t};
    }
    std::vector<std::string> tracks = game::content::TrackData::shippedTracks();
    if (auto t = cl.value("--race")) {
        if (std::find(tracks.begin(), tracks.end(), *t) == tracks.end()) {
            std::fprintf(stderr, "gaterush: no track named '%s'\n", t->c_str());
            return 2;
        }
        tracks = {*t};
    }
    const bool json = cl.has("--json");
    auto races = game::batchRaces(n, tracks, types);
    std::vector<BatchRaceResult> results;
    try {
        // bad design data fails here once, not in every worker
        game::runBatchRace(races.front(), 1.0f / 60.0f, 0.1);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gaterush: %s\n", e.what());
        return 2;
    }
    std::vector<int> fds;
    std::vector<pid_t> pids;
    for (int w = 0; w < jobs; ++w) {
        int p[2];
        if (::pipe(p) != 0) throw std::runtime_error("batch: cannot open a pipe");
        pid_t pid = ::fork();
        if (pid < 0) throw std::runtime_error("batch: cannot start a worker");
        if (pid == 0) {
            ::close(p[0]);
            int code = 0;
            try {
                worker(races, w, jobs, p[1]);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "gaterush: %s\n", e.what());
                code = 2;
            }
            ::close(p[1]);
            std::fflush(nullptr);
            ::_exit(code);
        }
        ::close(p[1]);
        fds.push_back(p[0]);
        pids.push_back(pid);
    }
    // gather lines as they come; progress on stderr
    const bool tty = ::isatty(2) != 0;
    std::vector<std::string> pending(fds.size());
    std::size_t open = fds.size();
    std::vector<bool> done(fds.size(), false);
    while (open > 0) {
        fd_set set;
        FD_ZERO(&set);
        int top = -1;
        for (std::size_t i = 0; i < fds.size(); ++i)
            if (!done[i]) {
                FD_SET(fds[i], &set);
                top = std::max(top, fds[i]);
            }
        if (::select(top + 1, &set, nullptr, nullptr, nullptr) < 0) continue;
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (done[i] || !FD_ISSET(fds[i], &set)) continue;
            char buf[4096];
            ssize_t r = ::read(fds[i], buf, sizeof buf);
            if (r <= 0) {
                done[i] = true;
                --open;
                ::close(fds[i]);
                continue;
            }
            pending[i].append(buf, static_cast<std::size_t>(r));
            for (std::size_t nl; (nl = pending[i].find('\n')) != std::string::npos;) {
                std::string line = pending[i].substr(0, nl);
                pending[i].erase(0, nl + 1);
                results.push_back(fromJson(line));
                if (json) std::printf("%s\n", line.c_str());
                // a terminal sees the count move; a log gets a line every tenth
                if (tty)
                    std::fprintf(stderr, "\rbatch: %zu/%zu races", results.size(), races.size());
                else if (results.size() % std::max<std::size_t>(1, races.size() / 10) == 0)
                    std::fprintf(stderr, "batch: %zu/%zu races\n", results.size(), races.size());
            }
        }
    }
    if (tty) std::fprintf(stderr, "\n");
    int failedWorkers = 0;
    for (pid_t pid : pids) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedWorkers;
    }
    if (failedWorkers || results.size() != races.size()) {
        std::fprintf(stderr, "gaterush: %zu of %zu races ran\n", results.size(), races.size());
        return 2;
    }
    bool allPass = false;
    std::printf("%s", game::batchTable(results, allPass).c_str());
    return allPass ? 0 : 1;
}

app::ModeRegistration reg{{"--batch",
                           "--batch N [--game-type G] [--race TRACK] [--jobs J] [--json]\n"
                           "                             N seeded races per game type and difficulty at "
                           "pilot levels 1, 10, 20;\n"
                           "                             prints the share with a star, PASS/FAIL per band",
                           &runBatch}};

}  // namespace
