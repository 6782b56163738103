/*
 * Fills one RaceOutcome in stages, from race events first and from the scene's objects later.
 * While the race runs, the handlers subscribed in onEnable count the player's checkpoints, gates
 * and trap speeds. The first GameOver sets `ended`, which closes those handlers, and copies the
 * clock, the game type and the totals. countResults then adds bonus lines, score, stars and rank
 * once, guarded by `scored`, and calls GameOver itself if no end was recorded before it.
 */
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/TrackProps.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/core/EventManager.h"
#include "game/race/AirTimeController.h"
#include "game/race/CheckPointList.h"
#include "game/race/CreateCarOnLevel.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/NitroBoost.h"
#include "game/race/ScoreManager.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"

namespace game {

void RaceOutcomeRecorder::awake() {
    findParts();
}

// Looks up only the pointers that are still null, so parts wired by hand win over the search. It
// runs again at the end of the race and at counting, to pick up parts missing at awake. A part not
// found stays null, and the users below check for that.
void RaceOutcomeRecorder::findParts() {
    if (!timer)
        if (auto* go = engine::GameObject::findWithTag("Timer")) timer = go->getComponent<Timer>();
    if (!scoreManager) scoreManager = getComponent<ScoreManager>();
    if (!gameTypeInGameController) gameTypeInGameController = getComponent<GameTypeInGameController>();
    if (!gameTypeUIManager)
        if (auto* canvas = engine::GameObject::find("MenuCanvas"))
            gameTypeUIManager = canvas->getComponent<GameTypeUIManager>();
    if (!timeChallangeManager)
        if (auto* gates = engine::GameObject::find("Time Challange Gates"))
            timeChallangeManager = gates->getComponent<TimeChallangeManager>();
}

void RaceOutcomeRecorder::onEnable() {
    EventManager::OnCarLoaded.add(this, &RaceOutcomeRecorder::CarLoaded);
    EventManager::OnCheckPointEntered.add(this, &RaceOutcomeRecorder::CheckPointEntered);
    EventManager::OnSpeedTrapEntered.add(this, &RaceOutcomeRecorder::SpeedTrapEntered);
    EventManager::OnTimeChallangeEntered.add(this, &RaceOutcomeRecorder::TimeChallangeEntered);
    EventManager::OnGameOver.add(this, &RaceOutcomeRecorder::GameOver);
}

// Has to name the same five handlers as onEnable, so that a disabled recorder no longer takes part
// in the events.
void RaceOutcomeRecorder::onDisable() {
    EventManager::OnCarLoaded.remove(this, &RaceOutcomeRecorder::CarLoaded);
    EventManager::OnCheckPointEntered.remove(this, &RaceOutcomeRecorder::CheckPointEntered);
    EventManager::OnSpeedTrapEntered.remove(this, &RaceOutcomeRecorder::SpeedTrapEntered);
    EventManager::OnTimeChallangeEntered.remove(this, &RaceOutcomeRecorder::TimeChallangeEntered);
    EventManager::OnGameOver.remove(this, &RaceOutcomeRecorder::GameOver);
}

void RaceOutcomeRecorder::CarLoaded(engine::GameObject* car) {
    // the player's car is loaded first; AI cars follow it
    if (!playerCar) playerCar = car;
    // If playerCar was set beforehand, other cars are passed over here until that one loads.
    if (car == playerCar && !playerNitro_)
        if (auto* n = car->getComponentInChildren<NitroBoost>(true)) playerNitro_ = n;
}

// Copies running totals as they stand now. GameOver and countResults both call it, so the fields
// are assigned rather than added to, and the later call wins.
void RaceOutcomeRecorder::takeAirAndNitro() {
    auto& o = outcome_;
    if (auto* air = engine::GameObject::findObjectOfType<AirTimeController>()) o.airJumps = air->jumps;
    if (auto* props = engine::GameObject::findObjectOfType<TrackProps>()) o.propsBroken = props->propsBroken;
    // Once the car's NitroBoost is gone the weak reference gives null, and the figures from the
    // earlier call stay.
    if (auto* n = playerNitro_.get()) {
        o.nitroUsed = n->nitroUsed;
        o.nitroSeconds = n->secondsBoosted;
        o.nitroCapacity = n->maxValue;
        o.nitroTank = n->tankSeries;
    }
}

void RaceOutcomeRecorder::CheckPointEntered(engine::GameObject* car, int) {
    if (outcome_.ended) return;
    // Fallback for a checkpoint reached before CarLoaded has set the player's car.
    if (!playerCar)
        if (auto* spawner = engine::GameObject::findObjectOfType<CreateCarOnLevel>())
            playerCar = spawner->myCar;
    // Without the test of `car`, a null car would equal a null playerCar and be counted.
    if (car && car == playerCar) ++outcome_.checkpointsPassed;
}

void RaceOutcomeRecorder::SpeedTrapEntered(engine::GameObject* car, int, int speed) {
    if (outcome_.ended || !car || car != playerCar) return;
    outcome_.trapSpeeds.push_back(speed);
}

void RaceOutcomeRecorder::TimeChallangeEntered(int, float time) {
    // a gate passed on an empty clock gives nothing and counts for nothing
    if (outcome_.ended || time <= 0) return;
    ++outcome_.gatesPassed;
    // Adds one split per counted gate, 0 when there is no timer, so this handler keeps gateSplits
    // as long as gatesPassed.
    outcome_.gateSplits.push_back(timer ? timer->TimeChallangeFinishTime() : 0.0f);
}

// The order decides between causes that hold at once: a noted reason comes first, then the finish
// countdown, then the race clock. With isRaceFinished set and a count-down clock at 0, the result
// is FinishCountdownRanOut, not TimeRanOut.
RaceFailure RaceOutcomeRecorder::workOutFailure() const {
    if (pendingFailure_ != RaceFailure::None) return pendingFailure_;
    if (gameTypeUIManager && gameTypeUIManager->isRaceFinished) return RaceFailure::FinishCountdownRanOut;
    if (timer && !timer->isTimerIncrement && timer->getCurrentTime() <= 0) return RaceFailure::TimeRanOut;
    return RaceFailure::Other;
}

void RaceOutcomeRecorder::GameOver(bool success) {
    if (outcome_.ended) return;  // only the first end of race counts
    // Must come before workOutFailure, which reads the timer and the UI manager.
    findParts();
    auto& o = outcome_;
    o.ended = true;
    o.success = success;
    o.failure = success ? RaceFailure::None : workOutFailure();
    if (gameTypeInGameController) {
        o.gameType = gameTypeInGameController->GetGameType().gameType;
        o.difficulty = gameTypeInGameController->GetGameType().difficulty;
    }
    if (timer) {
        o.clockCountsDown = !timer->isTimerIncrement;
        // The last frame can carry a count-down clock below zero; -0.02 is recorded as 0.
        o.clockSeconds = std::max(0.0f, timer->getCurrentTime());
        // A count-down clock holds the time left, so the time driven has to be asked for
        // separately. A clock that counts up is the race time itself.
        o.raceSeconds = o.clockCountsDown ? timer->TimeChallangeFinishTime() : o.clockSeconds;
    }
    takeAirAndNitro();
    if (timeChallangeManager)
        o.gateCount = static_cast<int>(timeChallangeManager->TimeChallangesCollidersArray().size());
    if (auto* listGO = engine::GameObject::findWithTag("CheckPointList"))
        if (auto* list = listGO->getComponent<CheckPointList>())
            o.checkpointCount = static_cast<int>(list->CheckPointArray().size());
}

const RaceOutcome& RaceOutcomeRecorder::countResults(bool success) {
    // `success` matters only when no end was recorded yet; otherwise the result stored by GameOver
    // stands.
    if (!outcome_.ended) GameOver(success);
    auto& o = outcome_;
    if (o.scored) return o;
    o.scored = true;
    findParts();
    o.bonusLines.clear();
    o.score = 0;
    if (scoreManager) {
        for (auto& [kind, line] : scoreManager->CalculateTotalScore(o.success)) {
            o.bonusLines.push_back({kind, line.header, line.score()});
            // A negative line is listed but takes nothing off: lines of 500, -100 and 200 give a
            // score of 700.
            if (line.score() > 0) o.score += line.score();
        }
        // stars are asked for only after a successful race
        o.stars = o.success ? scoreManager->Star() : 0;
        o.airTime = scoreManager->AirTimeTotal();
    }
    takeAirAndNitro();
    if (gameTypeInGameController) o.rank = gameTypeInGameController->GetPlayerPosition();
    return o;
}

}  // namespace game
