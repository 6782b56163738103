// --calibrate-gates TRACK|all [--runs N] [--out DIR]
// The gate-time calibration run: for Normal and Hard at pilot levels 1, 10 and 20, a Time
// Challenge of the track is driven by its first AI car alone (the developer switches
// learnTimeChallangeTimes and the level override are on), tuned from the track's Time Challenge
// AI level table by TimeChallangeAutoTest; the gate-to-gate splits, averaged over N seeded runs
// (default 3), become the track's gate-time table, written to content/gatetimes/TRACK.json (or
// DIR/TRACK.json). Prints the run's gate lines and the table.
// Exit codes: 0 written, 1 a run did not finish, 2 bad options or design data.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ai/AICarCreator.h"
#include "game/ai/AICarStarter.h"
#include "game/ai/AIPerformanceTables.h"
#include "game/ai/RaceOpponents.h"
#include "game/ai/TimeChallangeAutoTest.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackData.h"
#include "game/core/DebugModeControl.h"
#include "game/core/DesignData.h"
#include "game/core/Strings.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/CarRaceParts.h"
#include "game/race/RaceSession.h"

namespace {

using game::Difficulty;

// A Time Challenge has no opponents; the calibration run races the track's AI cars (the first
// one drives, the run takes the others off), built as the opponents of the other game types.
engine::GameObject* calibrationTemplate(const std::string& car) {
    const auto design = game::content::CarDesign::load(car);
    auto* t = game::content::buildCarTemplate(design, game::content::CarRole::AI);
    game::fitRaceParts(*t, design, false);
    t->name = car;
    t->addComponent<game::AICarStarter>();
    t->addComponent<game::CarCheckPointController>();
    return t;
}

struct Run {
    bool finished = false;
    std::vector<float> splits;
    float simulated = 0;
    std::string describe;  // the car as the run tuned it
};

std::string describeCar(const std::string& car, const game::TimeChallangeAutoTest& test) {
    char buf[256];
    const float m = test.AfterMaxLevelChallengingAddition() + test.PerformanceMultiplier();
    std::string values;
    if (const auto* entry = test.GetAICarPerformanceWithDifficulty())
        for (const auto& p : entry->AICarPerformances)
            values += " " + std::string(game::enumName(p.performanceType)) + " " +
                      game::Strings::Format("{0}", p.value);
    const auto* entry = test.GetAICarPerformanceWithDifficulty();
    std::snprintf(buf, sizeof buf,
                  "AI car %s, table entry %d (%s list):%s; multiplier %.4f, gear shift %.4f s", car.c_str(),
                  entry ? entry->level : 0, test.difficulty == Difficulty::Normal ? "Normal" : "Hard",
                  values.c_str(), m, test.CalculateGearShiftingDelay());
    return buf;
}

Run calibrate(const std::string& track, const std::vector<std::string>& aiCars, Difficulty difficulty,
              int level, unsigned seed) {
    engine::Engine::reset();
    game::RaceOptions o;
    o.track = track;
    o.gameType = game::GameTypes::TimeChallange;
    o.difficulty = difficulty;
    o.car = 0;  // taken off the track by the run
    o.pilotLevel = level;
    o.seed = seed;
    o.calibrating = true;
    game::TimeChallangeAutoTest* test = nullptr;
    game::RaceSession session(o);
    session.addSceneStep([&](game::RaceSession&) {
        // the track scene's own switches, turned to the calibration run
        auto* sw = engine::GameObject::findObjectOfType<game::DebugModeControl>();
        if (!sw) sw = engine::GameObject::create("DebugModeControl")->addComponent<game::DebugModeControl>();
        sw->learnTimeChallangeTimes = true;
        sw->overrideUserLevel = true;
        sw->pilotLevel = level;
        auto* gates = engine::GameObject::find("Time Challange Gates");
        auto* creator = engine::GameObject::findObjectOfType<game::AICarCreator>();
        if (!gates || !creator) return;
        for (const auto& car : aiCars) creator->AICars.push_back(calibrationTemplate(car));
        test = gates->addComponent<game::TimeChallangeAutoTest>();
        test->difficulty = difficulty;
    });
    std::string error;
    if (!session.start(error)) throw game::ContentError(error);
    if (!test)
        throw game::ContentError(track + ": the scene has no \"Time Challange Gates\" or no AI car creator");
    Run r;
    const float limit = 900.0f;
    while (engine::Time::time() < limit && !test->done()) engine::Engine::step(1.0f / 60.0f);
    r.simulated = engine::Time::time();
    r.describe = describeCar(aiCars.empty() ? "" : aiCars.front(), *test);
    if (test->done()) {
        r.finished = true;
        r.splits = test->splits;
    }
    engine::Time::setTimeScale(1.0f);
    engine::Engine::reset();
    return r;
}

// The table as the other design files keep it, one gate list to a line.
std::string tableText(const nlohmann::ordered_json& table) {
    std::string out = "{\n";
    out += "  \"track\": " + table["track"].dump() + ",\n";
    out += "  \"note\": " + table["note"].dump() + ",\n";
    out += "  \"timeChallanges\": [\n";
    const auto& list = table["timeChallanges"];
    for (std::size_t i = 0; i < list.size(); ++i) {
        out += "    {\n      \"dificulty\": " + list[i]["dificulty"].dump();
        for (const char* key : {"gateTimesForLevel1", "gateTimesForLevel10", "gateTimesForLevel20"})
            out += ",\n      \"" + std::string(key) + "\": " + list[i][key].dump();
        out += i + 1 < list.size() ? "\n    },\n" : "\n    }\n";
    }
    out += "  ]\n}\n";
    return out;
}

std::vector<std::string> tracksFor(const std::string& arg) {
    if (arg == "all") return game::content::TrackData::shippedTracks();
    game::content::TrackData::load(arg);  // a clear error for a bad name
    return {arg};
}

int runCalibrate(const app::CommandLine& cl) {
    auto arg = cl.value("--calibrate-gates");
    if (!arg || arg->empty() || arg->rfind("--", 0) == 0) {
        std::fprintf(stderr,
                     "--calibrate-gates needs a track name or all, e.g. --calibrate-gates RacePark_1\n");
        return 2;
    }
    int runs = 3;
    try {
        runs = cl.intValue("--runs", 3);
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    if (runs < 1 || runs > 20) {
        std::fprintf(stderr, "--runs expects a number of runs from 1 to 20\n");
        return 2;
    }
    const std::string outDir = cl.value("--out", engine::Application::contentPath() + "/gatetimes");
    // the gate lines of the run go to the console; the rest of the log only when it matters
    engine::Log::setSink([](engine::LogLevel level, std::string_view line) {
        if (line.rfind("index ", 0) == 0 || line.rfind("Gate ", 0) == 0 || level >= engine::LogLevel::Error)
            std::fprintf(stdout, "  %.*s\n", static_cast<int>(line.size()), line.data());
    });
    int code = 0;
    try {
        game::installOpponents();
        for (const auto& track : tracksFor(*arg)) {
            const auto ai = game::AITrackTables::load(track);
            ai.forGameType(game::GameTypes::TimeChallange);  // a clear error when the track has no table
            if (ai.aiCars.empty()) throw game::ContentError("content/ai/" + track + ".json: no AI cars");
            nlohmann::ordered_json table;
            table["track"] = track;
            table["note"] = "Written by gaterush --calibrate-gates " + track + " (" + std::to_string(runs) +
                            " runs per entry): the time from gate to gate of the track's first AI car, " +
                            ai.aiCars.front() +
                            ", tuned from its Time Challenge AI table for the pilot level (times 1.05 at "
                            "level 1 to 0.95 from level 10), averaged over the runs.";
            bool ok = true;
            for (Difficulty d : {Difficulty::Normal, Difficulty::Hard}) {
                nlohmann::ordered_json entry;
                entry["dificulty"] = std::string(game::enumName(d));
                for (int level : {1, 10, 20}) {
                    std::vector<double> sum;
                    for (int k = 0; k < runs; ++k) {
                        const unsigned seed = static_cast<unsigned>(k + 1);
                        std::printf("%s %s level %d seed %u\n", track.c_str(), game::enumName(d).data(),
                                    level, seed);
                        std::fflush(stdout);
                        Run r = calibrate(track, ai.aiCars, d, level, seed);
                        std::printf("  %s; %.1f s simulated\n", r.describe.c_str(), r.simulated);
                        if (!r.finished) {
                            std::printf("  did not finish in %.0f s\n", r.simulated);
                            ok = false;
                            break;
                        }
                        if (sum.empty()) sum.assign(r.splits.size(), 0.0);
                        for (std::size_t i = 0; i < r.splits.size() && i < sum.size(); ++i)
                            sum[i] += r.splits[i];
                    }
                    if (!ok) break;
                    std::vector<double> avg;
                    for (double v : sum) avg.push_back(std::round(100.0 * v / runs) / 100.0);
                    entry["gateTimesForLevel" + std::to_string(level)] = avg;
                }
                if (!ok) break;
                table["timeChallanges"].push_back(entry);
            }
            if (!ok) {
                std::printf("%s: not written\n", track.c_str());
                code = 1;
                continue;
            }
            std::filesystem::create_directories(outDir);
            const std::string path = outDir + "/" + track + ".json";
            const std::string tmp = path + ".tmp";
            {
                std::ofstream f(tmp, std::ios::trunc);
                f << tableText(table);
                if (!f) throw std::runtime_error("cannot write " + tmp);
            }
            std::filesystem::rename(tmp, path);  // a stopped run never leaves half a table
            std::printf("wrote %s\n%s", path.c_str(), tableText(table).c_str());
        }
    } catch (const std::exception& e) {
        engine::Log::resetSink();
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    engine::Log::resetSink();
    return code;
}

app::ModeRegistration reg{
    {"--calibrate-gates",
     "--calibrate-gates TRACK|all [--runs N] [--out DIR]  measure gate times, write the table",
     &runCalibrate}};

}  // namespace
