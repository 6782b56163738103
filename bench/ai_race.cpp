// An AI Race headless with every rule running (race controller, checkpoints, ranking, speed
// limiter, AI creation, pack driving, the race screen's components, the report's car stats):
// simulated race seconds per wall second. Goal: at least 300 times real time with five cars.
// Then the cost per car: the same race with 1 to 20 cars (past five, extra opponents start
// further back on the grid), wall microseconds per simulated second divided by the cars.
// Usage: bench_ai_race [simulated seconds per run = 60] [frame dt = 1/60, what --headless uses]
//                      [cars: one race with this many cars only]
// Instruction counts of the race alone (no start-up, no count-down):
//   valgrind --tool=callgrind --toggle-collect='*timedSteps*' bench_ai_race 30 0.016666 5
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ai/AICarCreator.h"
#include "game/ai/RaceOpponents.h"
#include "game/core/EventManager.h"
#include "game/race/RaceSession.h"

namespace {

struct Result {
    double simulated = 0, wall = 0;
    int cars = 0;
};

// Extra opponents past the grid's four slots: copies of the last one, two abreast behind it.
class ExtraOpponents : public engine::Component {
  public:
    int extra = 0;
    void onEnable() override { game::EventManager::OnAICarsCreated.add(this, &ExtraOpponents::Created); }
    void onDisable() override { game::EventManager::OnAICarsCreated.remove(this, &ExtraOpponents::Created); }
    void Created(engine::GameObject*, const game::CarOrderMap& cars) {
        if (cars.empty() || extra <= 0) return;
        auto* last = (cars.end() - 1)->first;
        const engine::vec3 back = -last->transform().forward(), side = last->transform().right();
        for (int i = 0; i < extra; ++i) {
            engine::vec3 at = last->transform().position() + back * (9.0f * static_cast<float>(1 + i / 2)) +
                              side * (i % 2 ? 3.5f : -3.5f);
            engine::instantiate(*last, at, last->transform().rotation())->setActive(true);
        }
    }
};

// the measured part, by itself for a profiler
[[gnu::noinline]] void timedSteps(const game::RaceSession& session, double seconds, float dt) {
    const double t0 = engine::Time::timeAsDouble();
    while (engine::Time::timeAsDouble() - t0 < seconds && !session.finished()) engine::Engine::step(dt);
}

Result race(int cars, double seconds, float dt) {
    engine::Engine::reset();
    engine::Application::setHeadless(true);
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.gameType = game::GameTypes::AIRace;
    o.difficulty = game::Difficulty::Normal;
    o.pilotLevel = 10;
    o.autopilot = true;
    o.seed = 5;
    Result r;
    {
        game::installOpponents();
        game::RaceSession session(o);
        session.addSceneStep([cars](game::RaceSession&) {
            auto* creator = engine::GameObject::findObjectOfType<game::AICarCreator>();
            if (creator && static_cast<int>(creator->AICars.size()) > cars - 1)
                creator->AICars.resize(static_cast<std::size_t>(std::max(0, cars - 1)));
            engine::GameObject::create("ExtraOpponents")->addComponent<ExtraOpponents>()->extra =
                std::max(0, cars - 5);
        });
        std::string error;
        if (!session.start(error)) {
            std::fprintf(stderr, "bench_ai_race: %s\n", error.c_str());
            std::exit(1);
        }
        // the count-down first: the cars stand still through it
        while (engine::Time::timeAsDouble() < 4.5) engine::Engine::step(dt);
        const double t0 = engine::Time::timeAsDouble();
        auto w0 = std::chrono::steady_clock::now();
        timedSteps(session, seconds, dt);
        r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        r.simulated = engine::Time::timeAsDouble() - t0;
        r.cars = static_cast<int>(engine::GameObject::findGameObjectsWithTag("AICar").size()) + 1;
    }
    engine::Engine::reset();
    return r;
}

Result median(int cars, double seconds, float dt, int runs) {
    std::vector<Result> rs;
    for (int i = 0; i < runs; ++i) rs.push_back(race(cars, seconds, dt));
    std::sort(rs.begin(), rs.end(),
              [](const Result& a, const Result& b) { return a.wall / a.simulated < b.wall / b.simulated; });
    return rs[rs.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const double seconds = argc > 1 ? std::stod(argv[1]) : 60.0;
    const float dt = argc > 2 ? std::stof(argv[2]) : 1.0f / 60.0f;
    if (argc > 3) {
        Result r = race(std::stoi(argv[3]), seconds, dt);
        std::printf(
            "{\"bench\":\"ai_race\",\"cars\":%d,\"simulated\":%.1f,\"wall\":%.3f,\"realtimeFactor\":%.0f}\n",
            r.cars, r.simulated, r.wall, r.simulated / r.wall);
        return 0;
    }
    race(5, 5, dt);  // warm the caches and the allocator
    Result five = median(5, seconds, dt, 3);
    const double ratio = five.simulated / five.wall;
    std::printf(
        "{\"bench\":\"ai_race\",\"track\":\"RacePark_1\",\"cars\":%d,\"frameDt\":%.4f,\"simulated\":%.1f,"
        "\"wall\":%.3f,\"realtimeFactor\":%.0f,\"goal\":300,\"met\":%s}\n",
        five.cars, dt, five.simulated, five.wall, ratio, ratio >= 300 ? "true" : "false");
    double base = 0;
    for (int cars : {1, 2, 5, 10, 15, 20}) {
        Result r = median(cars, std::min(seconds, 30.0), dt, 3);
        double usPerSecond = r.wall * 1e6 / r.simulated;
        if (cars == 1) base = usPerSecond;
        std::printf(
            "{\"bench\":\"ai_race_per_car\",\"cars\":%d,\"realtimeFactor\":%.0f,\"usPerSimulatedSecond\":%."
            "0f,"
            "\"usPerCarSecond\":%.0f,\"usPerExtraCarSecond\":%.0f}\n",
            r.cars, r.simulated / r.wall, usPerSecond, usPerSecond / r.cars,
            r.cars > 1 ? (usPerSecond - base) / (r.cars - 1) : 0.0);
    }
    return 0;
}
