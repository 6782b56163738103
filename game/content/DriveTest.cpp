/*
 * Drives one car round a track in a fixed-step loop and gathers the figures of the run. The scene
 * builder lambda creates the car and passes the vehicle, driver and lap counter out through
 * captured pointers, which the loop then polls. LapCounter advances through trigger callbacks
 * while the engine steps, and the loop ends when it reports a finish or the game time runs out.
 * The engine is reset at both ends, so results are copied into the returned struct before the
 * second reset.
 */
#include "game/content/DriveTest.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackBuilder.h"

namespace game::content {

namespace {

// Counts the checkpoints the car passes, in order, as the race's checkpoint controller would.
struct LapCounter : engine::Component {
    // next is the sibling index of the checkpoint due, so the children of the checkpoint list must
    // stand in race order.
    int next = 0, total = 0, passed = 0, skipped = 0;
    bool finished = false;
    float finishTime = 0;
    void onTriggerEnter(engine::Collider& other) override {
        if (finished || !other.gameObject().compareTag("CheckPoint")) return;
        int index = other.transform().siblingIndex();
        if (index < next) return;  // the body and its trigger both report; also a second touch
        // With 3 due and 5 touched, skipped grows by 2, passed stays as it was and next becomes 6.
        if (index > next) skipped += index - next;
        passed += index == next ? 1 : 0;
        next = index + 1;
        // Touching the last checkpoint ends the run even when earlier ones were skipped.
        if (next >= total) {
            finished = true;
            finishTime = engine::Time::time();
        }
    }
};

}  // namespace

std::string DriveTestResult::toJson() const {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"track\":\"%s\",\"car\":%d,\"seed\":%u,\"finished\":%s,\"time\":%.2f,\"checkpoints\":%d,"
                  "\"checkpointsTotal\":%d,\"checkpointsSkipped\":%d,\"topSpeed\":%.1f,\"longestAir\":%.2f,"
                  "\"timesStuck\":%d,"
                  "\"timesRecovered\":%d,\"simulated\":%.2f,\"wall\":%.3f}",
                  track.c_str(), car, seed, finished ? "true" : "false", time, checkpointsPassed,
                  checkpointsTotal, checkpointsSkipped, topSpeed, longestAir, timesStuck, timesRecovered,
                  simulated, wall);
    return buf;
}

DriveTestResult runDriveTest(const std::string& track, int carIndex, std::uint32_t seed, float maxSeconds) {
    engine::Engine::reset();
    DriveTestResult res;
    res.track = track;
    res.car = carIndex;
    res.seed = seed;
    CarDesign car = CarDesign::load(carIndex);  // bad input fails before anything is built
    TrackData::load(track);

    LapCounter* counter = nullptr;
    engine::VehicleController* vc = nullptr;
    engine::AIDriver* ai = nullptr;
    engine::SceneManager::registerScene(track, [&](engine::Scene&) {
        BuiltTrack t = buildTrack(track);
        auto* tmpl = buildCarTemplate(car, CarRole::Player);
        auto& at = t.playerCarPosition->transform();
        auto* g = engine::instantiate(*tmpl, at.position(), at.rotation());
        vc = g->getComponent<engine::VehicleController>();
        ai = g->addComponent<engine::AIDriver>();  // the autopilot
        ai->setSeed(seed);
        counter = g->addComponent<LapCounter>();
        counter->total = t.checkPointList->transform().childCount();
    });
    // The builder has to have run by the time this returns, because counter, vc and ai are
    // dereferenced from here on.
    engine::SceneManager::loadScene(track);
    res.checkpointsTotal = counter->total;

    auto t0 = std::chrono::steady_clock::now();
    const float dt = 0.02f;
    float start = engine::Time::time();
    float air = 0;
    while (!counter->finished && engine::Time::time() - start < maxSeconds) {
        engine::Engine::step(dt);
        res.topSpeed = std::max(res.topSpeed, vc->displayedSpeed());
        bool anyWheel = false;
        for (auto* w : vc->wheelColliders) anyWheel = anyWheel || (w && w->isGrounded);
        // One wheel on the ground ends a jump, and a null wheel counts as airborne. Five steps
        // without contact make 0.1 s, then the next contact sets air back to 0 while longestAir
        // keeps the peak.
        air = anyWheel ? 0.0f : air + dt;
        res.longestAir = std::max(res.longestAir, air);
    }
    res.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    res.finished = counter->finished;
    // Both times come from the engine clock, so the difference is game time; 0 stands for an
    // unfinished run.
    res.time = counter->finished ? counter->finishTime - start : 0.0f;
    res.checkpointsPassed = counter->passed;
    res.checkpointsSkipped = counter->skipped;
    res.timesStuck = ai->timesStuck;
    res.timesRecovered = ai->timesRecovered;
    res.simulated = engine::Time::time() - start;
    // The counter, driver and vehicle belong to the scene, so none of them is read after this
    // reset.
    engine::Engine::reset();
    return res;
}

}  // namespace game::content
