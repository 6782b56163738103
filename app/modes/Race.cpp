// --race TRACK --game-type TimeChallange|SpeedTrap|AIRace --difficulty D [--car N] [--pilot-level L]
//   [--autopilot] [--report json] [--fixed-dt S] [--seed N] [--gate-time-scale F] [--time-limit S]
//   [--size WxH] [--quality 6-11] [--start-xp XP] [--screenshot FILE [--after S | --shot-times S,S...]]
// Goes straight into a race of a track. Headless (needs --autopilot) it runs the race to its end
// and exits: 0 when the race ended (finished or failed), 3 when --time-limit (simulated seconds,
// default 900) cut it short, 2 for bad options; with --report json it prints one line. In the
// window it plays the race (keys or the on-screen buttons drive; Escape opens the quit dialog).
// Both load the player's profile first and save the race's results into it (exit 1 headless when
// that save failed); the pilot level is the profile's unless --pilot-level gives one. --start-xp
// sets the profile's XP before the race (a developer aid for trying the level-up presentation).
// --gate-time-scale scales every gate allowance (a developer aid for trying tables).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/WindowLoop.h"
#include "app/WindowSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Renderer.h"
#include "engine/services/GameServices.h"
#include "engine/services/LocalGameServices.h"
#include "game/ai/AIPerformanceTables.h"
#include "game/ai/RaceOpponents.h"
#include "game/core/GameConstants.h"
#include "game/core/Strings.h"
#include "game/data/SaveManager.h"
#include "game/progression/GameOverManager.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/ProgressionSetup.h"
#include "game/race/RaceCarCamera.h"
#include "game/race/RaceReport.h"
#include "game/race/RaceSession.h"
#include "game/race/Timer.h"
#include "game/services/Services.h"
#include "game/settings/SettingsAndAudio.h"

namespace {

using game::RaceSession;

nlohmann::ordered_json report(const RaceSession& s, double wall, int frames, double worstFrame);

// "60,61.5,63": race seconds at which to save a frame, rising.
bool parseTimes(const std::string& text, std::vector<double>& out) {
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = text.find(',', start);
        const std::string item =
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        try {
            std::size_t used = 0;
            const double t = std::stod(item, &used);
            if (used != item.size() || !(t >= 0 && t <= 900) || (!out.empty() && t <= out.back()))
                return false;
            out.push_back(t);
        } catch (...) {
            return false;
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !out.empty();
}

// shot.png -> shot-3.png
std::string numbered(const std::string& file, std::size_t n) {
    const auto dot = file.rfind('.');
    const auto slash = file.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return file + "-" + std::to_string(n);
    return file.substr(0, dot) + "-" + std::to_string(n) + file.substr(dot);
}

// The race in a window, at the screen's pace, at --size and --quality. With --screenshot FILE
// [--after S] it saves the frame S seconds of race time in (default 8) and exits; with --report
// json it prints the outcome and the frames drawn when the window closes.
int runRaceWindow(RaceSession& session, const app::CommandLine& cl, const engine::WindowOptions& window) {
    const auto shot = cl.value("--screenshot");
    // --shot-times saves a frame at each time, numbered FILE-1, FILE-2 ...
    std::vector<double> times{cl.doubleValue("--after", 8.0)};
    if (auto list = cl.value("--shot-times")) {
        times.clear();
        if (!parseTimes(*list, times)) {
            std::fprintf(stderr,
                         "gaterush: --shot-times expects rising race seconds (0 to 900), e.g. 60,61.5,63\n");
            return 2;
        }
    }
    std::size_t next = 0;
    app::WindowLoop loop;
    loop.window = window;
    loop.window.stepTimeoutSeconds =
        shot ? 30.0f : 0.0f;  // a player may pause the process; a tool may not hang
    using clock = std::chrono::steady_clock;
    const auto t0 = clock::now();
    auto last = t0;
    double worst = 0;
    int frames = 0;
    if (shot) loop.fixedDt = 1.0f / 60.0f;
    loop.afterFrame = [&]() -> std::optional<int> {
        const auto now = clock::now();
        worst = std::max(worst, std::chrono::duration<double>(now - last).count());
        last = now;
        ++frames;
        if (!shot || engine::Time::timeAsDouble() < times[next]) return std::nullopt;
        std::string error;
        const std::string file = times.size() > 1 ? numbered(*shot, next + 1) : *shot;
        if (!engine::Renderer::saveScreenshot(file, &error)) {
            std::fprintf(stderr, "gaterush: %s\n", error.c_str());
            return 1;
        }
        if (++next == times.size()) return 0;
        return std::nullopt;
    };
    // the outcome is read while the race still exists, before the loop's teardown
    std::optional<nlohmann::ordered_json> summary;
    const bool wantReport = cl.value("--report").value_or("") == "json";
    loop.beforeTeardown = [&] {
        if (!wantReport) return;
        session.collect();
        summary = report(session, std::chrono::duration<double>(clock::now() - t0).count(), frames, worst);
        if (!session.finished()) (*summary)["result"] = "running";  // the window closed first
    };
    auto run = app::runWindowLoop(loop);
    if (!run.error.empty()) std::fprintf(stderr, "gaterush: %s\n", run.error.c_str());
    if (summary) std::printf("%s\n", summary->dump().c_str());
    return run.code;
}

std::optional<game::RaceOptions> parse(const app::CommandLine& cl, std::string& error) {
    game::RaceOptions o;
    auto track = cl.value("--race");
    if (!track || track->empty()) {
        error = "--race expects a track name (RacePark_1, RacePark_2)";
        return std::nullopt;
    }
    o.track = *track;
    auto type = game::parseEnum<game::GameTypes>(cl.value("--game-type", "TimeChallange"));
    if (!type) {
        error = "--game-type expects TimeChallange, SpeedTrap or AIRace";
        return std::nullopt;
    }
    o.gameType = *type;
    auto diff = game::parseEnum<game::Difficulty>(cl.value("--difficulty", "Normal"));
    if (!diff) {
        error = "--difficulty expects Normal, Hard or Challenging";
        return std::nullopt;
    }
    o.difficulty = *diff;
    o.car = cl.intValue("--car", 0);
    o.pilotLevel = static_cast<int>(cl.intValue("--pilot-level", 0));  // 0: the profile's level
    if (cl.has("--pilot-level") && (o.pilotLevel < 1 || o.pilotLevel > game::GameConstants::maxLevel)) {
        error = "--pilot-level expects a level from 1 to 20";
        return std::nullopt;
    }
    o.autopilot = cl.has("--autopilot");
    o.seed = static_cast<unsigned>(cl.intValue("--seed", 1));
    o.gateTimeScale = static_cast<float>(cl.doubleValue("--gate-time-scale", 1.0));
    if (!(o.gateTimeScale > 0)) {
        error = "--gate-time-scale expects a number above 0";
        return std::nullopt;
    }
    o.holdBoost = cl.has("--hold-boost");
    if (o.holdBoost && !o.autopilot) {
        error = "--hold-boost needs --autopilot";
        return std::nullopt;
    }
    if (auto cam = cl.value("--camera")) {
        game::CameraMode mode;
        if (!game::parseCameraMode(*cam, mode)) {
            error = "--camera expects TPS, FPS, WHEEL or FIXED";
            return std::nullopt;
        }
        o.cameraCycle = game::cycleIndexOf(mode);
    }
    if (auto r = cl.value("--report"); r && *r != "json") {
        error = "--report expects json";
        return std::nullopt;
    }
    return o;
}

nlohmann::ordered_json report(const RaceSession& s, double wall, int frames, double worstFrame) {
    nlohmann::ordered_json j;
    j["track"] = s.options().track;
    j["gameType"] = std::string(game::enumName(s.options().gameType));
    j["difficulty"] = std::string(game::enumName(s.options().difficulty));
    j["car"] = s.options().car;
    j["pilotLevel"] = s.options().pilotLevel;
    const auto outcome = game::raceOutcomeJson(s.outcome());
    for (auto& [key, value] : outcome.items()) j[key] = value;
    // a run that cannot save says so, and why
    j["saving"] = engine::Prefs::saving();
    if (!engine::Prefs::saving()) j["savingProblem"] = engine::Prefs::problem();
    j["simulatedSeconds"] = engine::Time::timeAsDouble();
    j["wallSeconds"] = wall;
    j["frames"] = frames;
    j["averageFrameMs"] = frames > 0 ? wall * 1000.0 / frames : 0.0;
    j["averageFps"] = wall > 0 ? frames / wall : 0.0;
    j["worstFrameMs"] = worstFrame * 1000.0;
    return j;
}

// Unlocked achievements of the local game service, to tell what a race unlocked.
std::vector<std::string> unlockedAchievements() {
    std::vector<std::string> ids;
    if (auto* local =
            dynamic_cast<engine::services::LocalGameServices*>(engine::services::GameServices::active()))
        for (auto& a : local->achievements())
            if (a.unlocked) ids.push_back(a.id);
    return ids;
}

nlohmann::ordered_json progressReport(const game::RaceProgress& p,
                                      const std::vector<std::string>& unlockedBefore) {
    nlohmann::ordered_json j;
    j["saved"] = p.profileWritten && p.profileFlushed;
    j["earnedXP"] = {{"score", p.earnings.scoreBasedEarnedXP},
                     {"bonus", p.earnings.multiplierBasedEarnedXP},
                     {"total", p.earnings.totalEarnedXP}};
    j["earnedCoins"] = {{"score", p.earnings.scoreBasedEarnedGold},
                        {"bonus", p.earnings.multiplierBasedEarnedGold},
                        {"total", p.earnings.totalEarnedCoins}};
    j["levelBefore"] = p.levelBefore;
    j["xpBefore"] = p.xpBefore;
    j["levelAfter"] = p.levelAfter;
    j["xpAfter"] = p.xpAfter;
    j["levelUps"] = p.levelUps;
    nlohmann::ordered_json segments = nlohmann::ordered_json::array();
    for (auto& circle : p.segments)
        for (auto& s : circle)
            segments.push_back({{"circle", std::string(game::enumName(s.circleType))},
                                {"level", s.tempLevel},
                                {"from", s.from},
                                {"to", s.to}});
    j["xpSegments"] = segments;
    j["coinsBefore"] = p.coinsBefore;
    j["coinsAfter"] = p.coinsAfter;
    j["bestScoreBefore"] = p.bestScoreBefore;
    j["bestScore"] = p.bestScoreAfter;
    j["newBestScore"] = p.newBestScore;
    j["starsBefore"] = p.starsBefore;
    j["starsSaved"] = p.starsSaved;
    j["totalScorePosted"] = p.totalScorePosted;
    j["bestTimePostedMs"] = p.bestTimePostedMs;
    j["leaderboard"] = p.leaderBoardId;
    nlohmann::ordered_json unlocked = nlohmann::ordered_json::array();
    for (auto& id : unlockedAchievements())
        if (std::find(unlockedBefore.begin(), unlockedBefore.end(), id) == unlockedBefore.end())
            unlocked.push_back(id);
    j["achievementsUnlocked"] = unlocked;
    return j;
}

int runHeadless(RaceSession& session, const app::CommandLine& cl,
                const std::vector<std::string>& unlockedBefore) {
    const float dt = static_cast<float>(cl.doubleValue("--fixed-dt", 1.0 / 60.0));
    const double limit = cl.doubleValue("--time-limit", 900.0);
    if (!(dt > 0 && dt <= 0.1f)) throw std::invalid_argument("--fixed-dt expects seconds between 0 and 0.1");
    using clock = std::chrono::steady_clock;
    auto t0 = clock::now();
    double worst = 0;
    int frames = 0;
    while (!session.finished() && engine::Time::timeAsDouble() < limit) {
        auto f0 = clock::now();
        engine::Engine::step(dt);
        worst = std::max(worst, std::chrono::duration<double>(clock::now() - f0).count());
        ++frames;
    }
    // the results write the profile at the end of their first frame; answers of the game
    // services arrive a frame later
    for (int extra = 0; extra < 2 && session.finished(); ++extra) engine::Engine::step(dt);
    double wall = std::chrono::duration<double>(clock::now() - t0).count();
    session.collect();
    auto* results = game::GameOverManager::current();
    const bool saveFailed = session.finished() && results &&
                            !(results->progress.profileWritten && results->progress.profileFlushed);
    if (saveFailed) std::fprintf(stderr, "gaterush: the race's results could not be saved\n");
    if (cl.value("--report").value_or("") == "json") {
        auto j = report(session, wall, frames, worst);
        if (!session.finished()) j["result"] = "timeout";  // cut short by --time-limit
        if (results && session.finished()) {
            if (session.options().pilotLevel == 0) j["pilotLevel"] = results->progress.levelBefore;
            j["progress"] = progressReport(results->progress, unlockedBefore);
        }
        std::printf("%s\n", j.dump().c_str());
    } else {
        const auto& o = session.outcome();
        std::printf("%s  %s  score %d  stars %d/3\n", game::bannerText(o).c_str(),
                    game::Timer::FormatClock(std::string(game::Strings::timerFormat), o.clockSeconds).c_str(),
                    o.score, o.stars);
    }
    int code = saveFailed ? 1 : session.finished() ? 0 : 3;
    engine::Engine::reset();
    return code;
}

int runRace(const app::CommandLine& cl) {
    std::string error;
    auto options = parse(cl, error);
    if (!options) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        return 2;
    }
    if (engine::Application::isHeadless() && !options->autopilot) {
        std::fprintf(stderr, "gaterush: a headless race needs --autopilot (nobody would drive)\n");
        return 2;
    }
    if (engine::Application::isHeadless()) engine::Log::setMinimumLevel(engine::LogLevel::Warning);
    try {
        // the opponents' design data fails here, with its file and field, not mid-build
        game::AITrackTables::load(options->track).forGameType(options->gameType);
        options->aiLevelCap = game::worldAILevelCap(options->track);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gaterush: %s\n", e.what());
        return 2;
    }
    engine::WindowOptions window;
    if (!app::applyWindowSettings(cl, window, error)) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        return 2;
    }
    // the profile is loaded first and the race's results are written back into it
    try {
        if (!game::startPlayerData(engine::Application::contentPath(), "")) return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gaterush: %s\n", e.what());
        return 2;
    }
    game::installRaceProgression();
    // consent and advertisements are for a player at the window, not for headless runs
    if (!engine::Application::isHeadless()) game::startServices(game::servicesConfigFromSettings());
    if (cl.has("--start-xp")) {
        const int full = game::LevelSystem::MaxXPForLevel(game::SaveManager::GetLevel());
        const long long xp = cl.intValue("--start-xp", 0);
        if (xp < 0 || xp >= full) {
            std::fprintf(stderr, "gaterush: --start-xp expects XP from 0 to below the level's full %d\n",
                         full);
            return 2;
        }
        game::SaveManager::SaveXP(static_cast<int>(xp));
    }
    const auto unlockedBefore = unlockedAchievements();
    game::installSettingsAndAudio();
    game::installOpponents();
    RaceSession session(*options);
    if (!session.start(error)) {
        std::fprintf(stderr, "gaterush: %s\n", error.c_str());
        return 2;
    }
    if (engine::Application::isHeadless()) return runHeadless(session, cl, unlockedBefore);
    return runRaceWindow(session, cl, window);
}

app::ModeRegistration reg{
    {"--race",
     "--race TRACK --game-type TimeChallange|SpeedTrap|AIRace --difficulty Normal|Hard|Challenging\n"
     "             [--car N] [--pilot-level L] [--autopilot] [--report json] [--fixed-dt S] [--seed N]\n"
     "             [--gate-time-scale F] [--time-limit S] [--size WxH] [--quality 6-11] [--start-xp XP]\n"
     "             [--screenshot FILE [--after S | --shot-times S,S...]] [--camera TPS|FPS|WHEEL|FIXED]\n"
     "             [--hold-boost]\n"
     "                             race one track (headless with --autopilot)",
     &runRace}};

}  // namespace
