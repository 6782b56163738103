/*
 * Builds one car's race figures from race events, fixed steps and collisions. RaceStarted sets
 * racing_, which gates the clock, speed samples, trap speeds and contacts; GameOver or the last
 * checkpoint clears it. The clock advances in fixedUpdate, so finish and contact times are in
 * fixed-step seconds. The checkpoint total is read once in awake, and while it is 0 the car is not
 * marked finished.
 */
#include "game/race/CarRaceStats.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/race/CheckPointList.h"

namespace game {

void CarRaceStats::awake() {
    vehicle_ = getComponent<engine::VehicleController>();
    if (auto* listGO = engine::GameObject::findWithTag("CheckPointList"))
        if (auto* list = listGO->getComponent<CheckPointList>())
            total_ = static_cast<int>(list->CheckPointArray().size());
}

void CarRaceStats::onEnable() {
    EventManager::OnRaceStarted.add(this, &CarRaceStats::RaceStarted);
    EventManager::OnGameOver.add(this, &CarRaceStats::GameOver);
    EventManager::OnCheckPointEntered.add(this, &CarRaceStats::CheckPointEntered);
    EventManager::OnSpeedTrapEntered.add(this, &CarRaceStats::SpeedTrapEntered);
}
void CarRaceStats::onDisable() {
    EventManager::OnRaceStarted.remove(this, &CarRaceStats::RaceStarted);
    EventManager::OnGameOver.remove(this, &CarRaceStats::GameOver);
    EventManager::OnCheckPointEntered.remove(this, &CarRaceStats::CheckPointEntered);
    EventManager::OnSpeedTrapEntered.remove(this, &CarRaceStats::SpeedTrapEntered);
}

void CarRaceStats::SpeedTrapEntered(engine::GameObject* car, int, int speed) {
    if (car == &gameObject() && racing_) trapSpeeds.push_back(speed);
}

// Rounds as fixedUpdate does, so both reach the same map key: 0.854 becomes 0.85. try_emplace
// leaves seconds already counted alone.
void CarRaceStats::expectFactors(const std::vector<float>& factors) {
    for (float f : factors) topSpeedShareSeconds.try_emplace(std::round(f * 100.0f) / 100.0f, 0.0f);
}

void CarRaceStats::RaceStarted() {
    racing_ = true;
    if (vehicle_) startTopSpeed = vehicle_->topSpeed;
}
void CarRaceStats::GameOver(bool) {
    racing_ = false;
}

void CarRaceStats::CheckPointEntered(engine::GameObject* car, int index) {
    if (car != &gameObject() || finished) return;
    if (index < next_) return;  // a second touch, or driving back
    // With 2 due and 4 entered, two are skipped, one is passed and 5 is due next.
    if (index > next_) checkpointsSkipped += index - next_;
    ++checkpointsPassed;
    next_ = index + 1;
    if (total_ > 0 && next_ >= total_) {
        finished = true;
        finishTime = raceTime_;
        racing_ = false;
    }
}

void CarRaceStats::fixedUpdate() {
    if (!racing_ || !vehicle_) return;
    const float dt = engine::Time::fixedDeltaTime();
    raceTime_ += dt;
    const float shown = vehicle_->displayedSpeed();
    topSpeedReached = std::max(topSpeedReached, shown);
    // One step at 5 or more ends the stretch.
    stuck_ = shown < 5.0f ? stuck_ + dt : 0.0f;
    longestStuck = std::max(longestStuck, stuck_);
    if (startTopSpeed > 0) {
        // A start value of 200 and a current one of 170 give 0.85.
        float factor = std::round(vehicle_->topSpeed / startTopSpeed * 100.0f) / 100.0f;
        topSpeedShareSeconds[factor] += dt;
    }
}

void CarRaceStats::onCollisionEnter(const engine::Collision& c) {
    if (!racing_ || !c.gameObject) return;
    // The collider may sit on a child of the other car, so cars are compared by their root.
    const engine::GameObject* other = &c.gameObject->transform().root()->gameObject();
    if (other == &gameObject() || !other->getComponent<engine::VehicleController>()) return;
    auto it = lastTouch_.find(other);
    if (it == lastTouch_.end() || raceTime_ - it->second > touchGap) ++contacts;
    // Stored for uncounted touches too, so the gap runs from the latest one: hits at 10.0, 10.8
    // and 11.6 s count once, another at 13.0 s counts again.
    lastTouch_[other] = raceTime_;
}

}  // namespace game
