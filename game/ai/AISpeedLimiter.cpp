/*
 * Scales an AI car's speed and torque by its checkpoint lead over the player. Waking decides
 * whether the component stays enabled and fills the factor table; the race start stores the car's
 * base values; from then on each checkpoint the car enters applies a new factor to those bases.
 * The two checkpoint indices are the shared state between the events.
 */
#include "game/ai/AISpeedLimiter.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/DebugModeControl.h"
#include "game/core/EventManager.h"
#include "game/core/TDebug.h"
#include "game/race/GameTypeInGameController.h"

namespace game {

void AISpeedLimiter::awake() {
    const bool off = DebugModeControl::Instance && DebugModeControl::Instance->DisableAiCarLimiter();
    TDebug::Log(std::string("DisableAiCarLimiter=") + (off ? "True" : "False"));
    // Keeps its default values when there is no RaceManager object or it has no game type
    // controller.
    GameType type;
    if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
        if (auto* c = rm->getComponent<GameTypeInGameController>()) type = c->GetGameType();
    if (type.gameType == GameTypes::SpeedTrap || type.difficulty == Difficulty::Challenging || off) {
        setEnabled(false);
        return;
    }
    EnableThisScript(type.difficulty);
}

void AISpeedLimiter::EnableThisScript(Difficulty difficulty) {
    controller = getComponent<engine::VehicleController>();
    // Cleared first, so a difficulty without a table leaves it empty and the factor at 1.
    speedLimitsDict.clear();
    if (difficulty == Difficulty::Normal || difficulty == Difficulty::Hard)
        speedLimitsDict = {{7, 0.5f}, {5, 0.6f}, {2, 0.8f}, {1, 1.0f}, {-1, 1.0f}, {-3, 1.1f}, {-6, 1.2f}};
}

void AISpeedLimiter::onEnable() {
    EventManager::OnCheckPointEntered.add(this, &AISpeedLimiter::HandleCheckPointEnteredAction);
    EventManager::OnRaceStarted.add(this, &AISpeedLimiter::RaceStarted);
}
void AISpeedLimiter::onDisable() {
    EventManager::OnCheckPointEntered.remove(this, &AISpeedLimiter::HandleCheckPointEnteredAction);
    EventManager::OnRaceStarted.remove(this, &AISpeedLimiter::RaceStarted);
}

// The bases are taken once and the handler then unsubscribes. Scaling from them keeps factors from
// compounding: from 200, a factor of 0.8 gives 160 and a later 0.6 gives 120, not 96.
void AISpeedLimiter::RaceStarted() {
    if (controller) {
        topSpeedOriginal = controller->topSpeed;
        torqueOriginal = controller->engineTorque;
    }
    EventManager::OnRaceStarted.remove(this, &AISpeedLimiter::RaceStarted);
}

void AISpeedLimiter::HandleCheckPointEnteredAction(engine::GameObject* car, int checkpointIndex) {
    if (car == &gameObject()) {
        thisCarCheckPointIndex = checkpointIndex;
        HandleSpeedLimit();
    } else if (car && car->compareTag("PlayerCar")) {
        // The player's progress is just stored; it takes effect when this car enters its next
        // checkpoint.
        playerCarCheckPointIndex = checkpointIndex;
    }
}

void AISpeedLimiter::HandleSpeedLimit() {
    float factor = HandleDecreaseRatio(thisCarCheckPointIndex - playerCarCheckPointIndex);
    decreaseRatio = factor;
    // before the start there are no bases to scale
    if (!controller || topSpeedOriginal <= 0) return;
    controller->topSpeed = factor * topSpeedOriginal;
    controller->engineTorque = factor * torqueOriginal;
}

// Returns the factor of the first threshold not above d, so the entries must be visited from the
// highest down. A lead of 6 passes over 7 and stops at 5, giving 0.6; level cars give 0, which
// stops at -1 for 1.0; a car two behind stops at -3 for 1.1.
float AISpeedLimiter::HandleDecreaseRatio(int d) const {
    for (auto& [atLeast, factor] : speedLimitsDict)
        if (atLeast <= d) return factor;
    return 1.0f;
}

}  // namespace game
