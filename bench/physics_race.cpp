// Five AI-driven cars racing on a track, headless: simulated race seconds per wall second.
// Goal: at least 200 times real time on one core.
#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackBuilder.h"

namespace {

// For each shipped track, race() builds a scene with one player car and four opponents, all driven
// by AIDriver, and steps it at 0.02 s until the requested time has been simulated. It returns
// simulated time, wall time and physics steps, which main() turns into a real-time factor per
// track and a verdict on the slowest. The engine is reset before and after every race, so no race
// inherits the previous scene.
struct Result {
    double simulated, wall;
    long steps;
};

Result race(const std::string& track, float seconds) {
    engine::Engine::reset();
    std::vector<engine::VehicleController*> cars;
    // The builder captures locals by reference, so it may only run while race() is still active.
    engine::SceneManager::registerScene(track, [&](engine::Scene&) {
        auto t = game::content::buildTrack(track);
        auto* player = game::content::buildCarTemplate(2, game::content::CarRole::Player);
        auto& p = t.playerCarPosition->transform();
        auto* pc = engine::instantiate(*player, p.position(), p.rotation());
        // The player template is given its driver here, while the AI templates must already carry
        // one, since the loop below uses theirs unchecked. The fixed seeds (11 and 100 to 103)
        // give every run the same starting conditions.
        pc->addComponent<engine::AIDriver>()->setSeed(11);
        cars.push_back(pc->getComponent<engine::VehicleController>());
        const int aiCars[4] = {0, 1, 1, 2};
        for (int i = 0; i < 4; ++i) {
            auto* tmpl = game::content::buildCarTemplate(aiCars[i], game::content::CarRole::AI);
            auto& a = t.aiCarPositions[i]->transform();
            auto* g = engine::instantiate(*tmpl, a.position(), a.rotation());
            g->getComponent<engine::AIDriver>()->setSeed(100 + i);
            cars.push_back(g->getComponent<engine::VehicleController>());
        }
    });
    engine::SceneManager::loadScene(track);
    // settle on the grid, then time the race itself
    for (int i = 0; i < 10; ++i) engine::Engine::step(0.02f);
    // The counters are read after settling, so those ten steps are left out of the differences.
    long steps0 = engine::Physics::stepCount();
    double t0 = engine::Time::timeAsDouble();
    auto w0 = std::chrono::steady_clock::now();
    while (engine::Time::timeAsDouble() - t0 < seconds) engine::Engine::step(0.02f);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    // Simulated time is measured, not copied from the request, because the loop can overshoot by
    // part of a step.
    Result r{engine::Time::timeAsDouble() - t0, wall, engine::Physics::stepCount() - steps0};
    engine::Engine::reset();
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    float seconds = argc > 1 ? std::stof(argv[1]) : 120.0f;
    // Larger than any real factor, so the first track replaces it.
    double worst = 1e18;
    for (const auto& track : game::content::TrackData::shippedTracks()) {
        race(track, 5.0f);  // warm up caches and the allocator
        Result r = race(track, seconds);
        double ratio = r.simulated / r.wall;
        worst = std::min(worst, ratio);
        // For example, 120 s simulated in 0.6 s of wall time is a factor of 200; over 6000 steps
        // that is 100 us per step. The max avoids dividing by zero steps.
        std::printf(
            "{\"bench\":\"physics_race\",\"track\":\"%s\",\"cars\":5,\"simulated\":%.1f,\"wall\":%.3f,"
            "\"steps\":%ld,\"realtimeFactor\":%.0f,\"usPerStep\":%.1f}\n",
            track.c_str(), r.simulated, r.wall, r.steps, ratio, r.wall * 1e6 / std::max(1L, r.steps));
    }
    // The goal is judged on the worst track, so one slow track is enough to miss it.
    std::printf("{\"bench\":\"physics_race\",\"worstRealtimeFactor\":%.0f,\"goal\":200,\"met\":%s}\n", worst,
                worst >= 200 ? "true" : "false");
    return 0;
}
