/*
 * Gathers the cars of a race through events and turns them into an ordered list of per-car
 * results. The load and AI-creation events set playerCar and aiCars and see that each car carries
 * a CarRaceStats, and the first game-over event with a recorder present copies the standings into
 * its outcome. standings() picks the order from one of three sources, while entry() fills in what
 * they have in common, so each branch adds only its own place, trap total or checkpoint.
 */
#include "game/race/RaceStandings.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/race/AIRaceManager.h"
#include "game/race/CarRaceStats.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/SpeedTrapManager.h"

namespace game {

namespace {
void watch(engine::GameObject* car) {
    if (car && !car->getComponent<CarRaceStats>()) car->addComponent<CarRaceStats>();
}
// A manager whose object is switched off is passed over like a missing one, so a list it still
// holds cannot decide the order.
bool live(const engine::Component* c) {
    return c && c->gameObject().activeInHierarchy();
}
}  // namespace

void RaceStandings::onEnable() {
    EventManager::OnCarLoaded.add(this, &RaceStandings::CarLoaded);
    EventManager::OnAICarsCreated.add(this, &RaceStandings::AICarsCreated);
    EventManager::OnGameOver.add(this, &RaceStandings::GameOver);
}
void RaceStandings::onDisable() {
    EventManager::OnCarLoaded.remove(this, &RaceStandings::CarLoaded);
    EventManager::OnAICarsCreated.remove(this, &RaceStandings::AICarsCreated);
    EventManager::OnGameOver.remove(this, &RaceStandings::GameOver);
}

void RaceStandings::CarLoaded(engine::GameObject* car) {
    // the player's car is loaded first
    if (!playerCar) playerCar = car;
    watch(car);
}

void RaceStandings::AICarsCreated(engine::GameObject* player, const CarOrderMap& cars) {
    // The player named by this event replaces the car taken from load order; a null player leaves
    // that earlier choice.
    if (player) playerCar = player;
    // Starting afresh matters because a car's index in this list becomes its slot in entry().
    aiCars.clear();
    for (auto& [car, order] : cars) {
        aiCars.push_back(car);
        watch(car);
    }
}

void RaceStandings::GameOver(bool) {
    // the places are final now; the cars may leave the scene behind the results
    if (written_ || !recorder) return;
    // Reached only with a recorder, so a game over without one leaves the flag down and a later
    // event can still write. Once it is up, further events leave the first result alone.
    written_ = true;
    recorder->editOutcome().cars = standings();
}

RaceCarOutcome RaceStandings::entry(engine::GameObject* car) const {
    RaceCarOutcome e;
    e.name = car->name;
    // Everything from the first "(Clone)" on is cut, so "Coupe(Clone)" is listed as "Coupe".
    if (auto at = e.name.find("(Clone)"); at != std::string::npos) e.name.erase(at);
    e.isPlayer = car == playerCar;
    // A car that is not in aiCars, as a rule the player's, keeps the default slot.
    for (std::size_t i = 0; i < aiCars.size(); ++i)
        if (aiCars[i] == car) e.slot = static_cast<int>(i);
    if (auto* s = car->getComponent<CarRaceStats>()) {
        e.finished = s->finished;
        e.finishSeconds = s->finishTime;
        e.checkpointsPassed = s->checkpointsPassed;
        e.trapSpeeds = s->trapSpeeds;
        e.aiLevel = s->aiLevel;
        auto* vc = car->getComponent<engine::VehicleController>();
        // The top speed noted at the start is preferred when it is above 0; otherwise the
        // controller's present value is used, or 0 without a controller.
        float start = s->startTopSpeed > 0 ? s->startTopSpeed : (vc ? vc->topSpeed : 0.0f);
        e.topSpeed = vc && vc->speedToShow ? vc->speedToShow(start)
                                           : engine::VehicleController::defaultSpeedToShow(start);
        e.topSpeedReached = s->topSpeedReached;
        e.contacts = s->contacts;
        e.longestStuck = s->longestStuck;
        e.checkpointsSkipped = s->checkpointsSkipped;
        // Seconds become shares of their sum: 30 s and 10 s give 0.75 and 0.25. With a sum of 0
        // the shares stay empty, which avoids a division by zero.
        float total = 0;
        for (auto& [f, t] : s->topSpeedShareSeconds) total += t;
        if (total > 0)
            for (auto& [f, t] : s->topSpeedShareSeconds) e.topSpeedShares.emplace_back(f, t / total);
    }
    return e;
}

std::vector<RaceCarOutcome> RaceStandings::standings() const {
    std::vector<RaceCarOutcome> out;
    // An empty speed list falls through to the next source, so a race that ends before its table
    // is filled still lists its cars.
    if (live(speedTrapManager) && !speedTrapManager->carsAndSpeedsDict.empty()) {
        int place = 1;
        for (auto& [car, record] : speedTrapManager->carsAndSpeedsDict) {
            // Null cars are skipped before a place is taken, so the places run 1, 2, 3 without
            // gaps; cars with equal totals still get different places.
            if (!car) continue;
            auto e = entry(car);
            e.place = place++;
            e.trapTotal = record.speed;
            out.push_back(std::move(e));
        }
    } else if (live(aiRaceManager) && !aiRaceManager->carRanking.empty()) {
        int place = 1;
        for (auto& [car, checkpoint] : aiRaceManager->carRanking) {
            if (!car) continue;
            auto e = entry(car);
            e.place = place++;
            e.lastCheckpoint = checkpoint;
            out.push_back(std::move(e));
        }
    } else {
        // There is no ranking here, so place keeps its default and the order is just the player
        // followed by the slots.
        if (playerCar) out.push_back(entry(playerCar));
        for (auto* car : aiCars) out.push_back(entry(car));
    }
    return out;
}

}  // namespace game
