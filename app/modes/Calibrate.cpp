// --calibrate-gates TRACK|all [--runs N] [--out DIR]
// The gate-time calibration run: for Normal and Hard at pilot levels 1, 10 and 20, a Time
// Challenge of the track is driven by one AI car (the developer switches learnTimeChallangeTimes
// and the level override are on) with the car and tiers that pilot level expects; the gate-to-gate
// times, averaged over N seeded runs (default 3), become the track's gate-time table, written to
// content/gatetimes/TRACK.json (or DIR/TRACK.json). Prints the run's gate lines and the table.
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
#include "engine/vehicle/AIDriver.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackData.h"
#include "game/core/DebugModeControl.h"
#include "game/core/DesignData.h"
#include "game/core/EventManager.h"
#include "game/data/CarCatalog.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/CarEngineStarter.h"
#include "game/race/RaceSession.h"
#include "game/race/TimeChallangeAutoTest.h"

namespace {

using game::Difficulty;

// The car a pilot of a level is expected to drive: the dearest one the level can buy; on Hard
// with every performance tier the level unlocks, on Normal as bought. The calibration car drives
// it with a share of its engine (Normal 85 %, Hard 93 %), so the pilot who has that car beats the
// clock by driving well, and one in a lesser car does not.
constexpr float kNormalShare = 0.85f, kHardShare = 0.93f;
struct ExpectedCar {
    int index = 0;
    game::CalibrationPerformance performance;
    std::string describe;
};

int highestTier(const std::vector<game::ShippedTuneItem>& items, int level) {
    int best = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].unlockAtLevel <= level) best = static_cast<int>(i);
    return best;
}

float tierValue(const game::content::CarDesign::Range& r, int tier, std::size_t items) {
    if (items < 2) return r.min;
    return r.min + (r.max - r.min) * static_cast<float>(tier) / static_cast<float>(items - 1);
}

ExpectedCar expectedCar(const game::CarCatalog& catalog, int level, Difficulty difficulty) {
    ExpectedCar e;
    int bestPrice = -1;
    for (std::size_t i = 0; i < catalog.cars.size(); ++i)
        if (catalog.cars[i].unlockAtLevel <= level && catalog.cars[i].coinsToUnlock > bestPrice) {
            bestPrice = catalog.cars[i].coinsToUnlock;
            e.index = static_cast<int>(i);
        }
    const auto& shipped = catalog.cars[static_cast<std::size_t>(e.index)];
    game::content::CarDesign car = game::content::CarDesign::load(e.index);
    auto tier = [&](game::tuneTypeEnum t) {
        return difficulty == Difficulty::Normal ? 0 : highestTier(shipped.catalogue(t), level);
    };
    const int engine = tier(game::tuneTypeEnum::Engine), trans = tier(game::tuneTypeEnum::Transmision),
              brake = tier(game::tuneTypeEnum::Brake), tyres = tier(game::tuneTypeEnum::Control);
    e.performance.topSpeedShown =
        tierValue(car.engine, engine, shipped.catalogue(game::tuneTypeEnum::Engine).size());
    e.performance.engineTorque =
        tierValue(car.transmission, trans, shipped.catalogue(game::tuneTypeEnum::Transmision).size());
    const float share = difficulty == Difficulty::Normal ? kNormalShare : kHardShare;
    e.performance.topSpeedShown *= share;
    e.performance.engineTorque *= share;
    e.performance.brakeTorque = car.brakeTorque;
    // it shifts like the car it stands in for (the transmission tier shortens the delay)
    e.performance.gearShiftDelay =
        tierValue(game::content::CarDesign::Range{car.gearShiftDelayRange.min, car.gearShiftDelayRange.max},
                  trans, shipped.catalogue(game::tuneTypeEnum::Transmision).size());
    e.performance.absThreshold =
        tierValue(car.brake, brake, shipped.catalogue(game::tuneTypeEnum::Brake).size());
    // tyre friction goes on the wheels rounded to one decimal
    e.performance.friction =
        std::nearbyint(10.0f *
                       tierValue(car.tires, tyres, shipped.catalogue(game::tuneTypeEnum::Control).size())) /
        10.0f;
    e.describe = car.name + " tiers E" + std::to_string(engine + 1) + " T" + std::to_string(trans + 1) +
                 " B" + std::to_string(brake + 1) + " C" + std::to_string(tyres + 1);
    return e;
}

// Stands in for the AI creator in the calibration scene: one AI car of the expected model on
// "AI Car Position 0" once the player's car is loaded, announced like the creator does.
class CalibrationCarSpawner : public engine::Component {
  public:
    int carIndex = 0;
    unsigned seed = 1;
    engine::GameObject* aiTemplate = nullptr;
    void onEnable() override { game::EventManager::OnCarLoaded.add(this, &CalibrationCarSpawner::CarLoaded); }
    void onDisable() override {
        game::EventManager::OnCarLoaded.remove(this, &CalibrationCarSpawner::CarLoaded);
    }
    void CarLoaded(engine::GameObject* player) {
        game::EventManager::OnCarLoaded.remove(this, &CalibrationCarSpawner::CarLoaded);
        auto* at = engine::GameObject::find("AI Car Position 0");
        if (!aiTemplate || !at) return;
        auto* car = engine::instantiate(*aiTemplate, at->transform().position(), at->transform().rotation());
        car->setActive(true);
        if (auto* ai = car->getComponent<engine::AIDriver>()) ai->setSeed(seed);
        game::CarOrderMap cars;
        cars[car] = 0;
        game::EventManager::AICarsCreated(player, cars);
    }
};

struct Run {
    bool finished = false;
    std::vector<float> splits;
    float simulated = 0;
};

Run calibrate(const std::string& track, Difficulty difficulty, int level, unsigned seed,
              const ExpectedCar& car) {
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
        if (!gates) return;
        test = gates->addComponent<game::TimeChallangeAutoTest>();
        test->difficulty = difficulty;
        test->performanceForLevel = [p = car.performance](int, Difficulty) { return p; };
        auto* tmpl = game::content::buildCarTemplate(car.index, game::content::CarRole::AI);
        tmpl->addComponent<game::CarEngineStarter>();
        tmpl->addComponent<game::CarCheckPointController>();
        auto* spawner = engine::GameObject::create("AI Car Creator")->addComponent<CalibrationCarSpawner>();
        spawner->carIndex = car.index;
        spawner->seed = seed;
        spawner->aiTemplate = tmpl;
    });
    std::string error;
    if (!session.start(error)) throw game::ContentError(error);
    Run r;
    const float limit = 900.0f;
    while (engine::Time::time() < limit && !(test && test->done())) engine::Engine::step(1.0f / 60.0f);
    r.simulated = engine::Time::time();
    if (test && test->done()) {
        r.finished = true;
        r.splits = test->splits;
        // nothing is added at the last gate, so what is left on the clock there must carry the car
        // to the finish: the last allowance also holds the run from the last gate to the line
        if (!r.splits.empty()) r.splits.back() += std::max(0.0f, test->finishSplit);
    }
    engine::Time::setTimeScale(1.0f);
    engine::Engine::reset();
    return r;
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
        const game::CarCatalog catalog = game::CarCatalog::load(engine::Application::contentPath());
        for (const auto& track : tracksFor(*arg)) {
            nlohmann::ordered_json table;
            table["track"] = track;
            table["note"] = "Written by gaterush --calibrate-gates " + track + " (" + std::to_string(runs) +
                            " runs per entry): the time from gate to gate of one AI car with the car and "
                            "tiers the level expects (Normal: as bought, at 85 % of its engine; Hard: every "
                            "tier the level "
                            "unlocks, at 93 %).";
            bool ok = true;
            for (Difficulty d : {Difficulty::Normal, Difficulty::Hard}) {
                nlohmann::ordered_json entry;
                entry["dificulty"] = std::string(game::enumName(d));
                for (int level : {1, 10, 20}) {
                    ExpectedCar car = expectedCar(catalog, level, d);
                    std::vector<float> sum;
                    for (int k = 0; k < runs; ++k) {
                        const unsigned seed = static_cast<unsigned>(k + 1);
                        std::printf("%s %s level %d seed %u: %s\n", track.c_str(), game::enumName(d).data(),
                                    level, seed, car.describe.c_str());
                        std::fflush(stdout);
                        Run r = calibrate(track, d, level, seed, car);
                        if (!r.finished) {
                            std::printf("  did not finish in %.0f s\n", r.simulated);
                            ok = false;
                            break;
                        }
                        if (sum.empty()) sum.assign(r.splits.size(), 0.0f);
                        for (std::size_t i = 0; i < r.splits.size() && i < sum.size(); ++i)
                            sum[i] += r.splits[i];
                    }
                    if (!ok) break;
                    std::vector<float> avg;
                    for (float v : sum)
                        avg.push_back(std::round(100.0f * v / static_cast<float>(runs)) / 100.0f);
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
                f << table.dump(2) << "\n";
                if (!f) throw std::runtime_error("cannot write " + tmp);
            }
            std::filesystem::rename(tmp, path);  // a stopped run never leaves half a table
            std::printf("wrote %s\n%s\n", path.c_str(), table.dump(2).c_str());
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
