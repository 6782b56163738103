/*
 * Measures the player's time in the air, shows it on a panel and credits it after landing. Nothing
 * is counted until both the car and the race start have been announced; from then on update()
 * follows the detector's state each frame. Landing starts a fade, and the time is credited when
 * that fade ends. Taking off before then cancels the fade but keeps the total, so close jumps
 * chain into one credit. A crash forfeits the whole chain.
 */
#include "game/race/AirTimeController.h"

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/EventManagerAnimations.h"
#include "game/race/AirTimeDetector.h"
#include "game/race/NitroBoost.h"
#include "game/race/ScoreManager.h"

namespace game {

void AirTimeController::awake() {
    if (!airTimeMsText)
        if (auto* go = engine::GameObject::find("AirTimeMS"))
            airTimeMsText = go->getComponent<engine::ui::Text>();
    // The panel to show and hide is the text's parent, so the text has to be found first.
    if (airTimeMsText && !airTimeGO && airTimeMsText->transform().parent())
        airTimeGO = &airTimeMsText->transform().parent()->gameObject();
    if (airTimeGO) airTimeGO->setActive(false);
}

void AirTimeController::onEnable() {
    EventManager::OnCarLoaded.add(this, &AirTimeController::CarLoaded);
    EventManager::OnRaceStarted.add(this, &AirTimeController::RaceStarted);
    EventManagerAnimations::OnBonusScoreContentAnimationStarted.add(
        this, &AirTimeController::BonusScoreAnimationStarted);
}

void AirTimeController::onDisable() {
    EventManager::OnCarLoaded.remove(this, &AirTimeController::CarLoaded);
    EventManager::OnRaceStarted.remove(this, &AirTimeController::RaceStarted);
    EventManagerAnimations::OnBonusScoreContentAnimationStarted.remove(
        this, &AirTimeController::BonusScoreAnimationStarted);
}

void AirTimeController::CarLoaded(engine::GameObject* loaded) {
    // the player's car is announced first; the AI cars after it are not ours
    if (carLoaded || !loaded) return;
    car = loaded;
    // Without a detector on the car, update() returns early and no air time is counted.
    detector = loaded->getComponent<AirTimeDetector>();
    nitroBoost = loaded->getComponentInChildren<NitroBoost>();
    if (!scoreManager)
        if (auto* rm = engine::GameObject::findWithTag("RaceManager"))
            scoreManager = rm->getComponent<ScoreManager>();
    carLoaded = true;
}

void AirTimeController::RaceStarted() {
    raceStarted = true;
}

void AirTimeController::BonusScoreAnimationStarted(int) {
    // Air time stops counting once the bonus rows of the results begin to play.
    setEnabled(false);
}

void AirTimeController::setAlpha(float a) {
    if (!airTimeGO) return;
    if (auto* g = airTimeGO->getComponent<engine::ui::CanvasGroup>()) g->alpha = a;
}

// Drops the fade without crediting: totalAirTime stays, and the next flight adds to it. A 1.2 s
// jump followed within the fade by one of 0.8 s is credited as 2.0 s.
void AirTimeController::StopFade() {
    fading_ = false;
}

void AirTimeController::SetAirText() {
    if (!airTimeMsText) return;
    airTimeMsText->color = isCarCrashed ? redColor : greenColor;
    char buf[32];
    // A total of 1.234 reads +1.23" on the panel.
    std::snprintf(buf, sizeof buf, "+%.2f\"", totalAirTime);
    airTimeMsText->text = buf;
}

void AirTimeController::DealWithAirTimeScore() {
    if (scoreManager) scoreManager->AirTimeTotal(totalAirTime);
    // The quest event needs at least 0.1 s, while the score manager is told any total. After a
    // crash the fade still ends here, with a total of 0, so no quest event goes out.
    if (totalAirTime >= 0.1f) EventManager::FlyTime_Quest(totalAirTime);
    // Entries before firstUncredited_ are already settled, either credited or lost to a crash, so
    // the loop touches just the jumps of the current chain.
    for (; firstUncredited_ < jumps.size(); ++firstUncredited_) jumps[firstUncredited_].credited = true;
    totalAirTime = 0;
}

void AirTimeController::update() {
    if (!carLoaded || !raceStarted || !detector) return;
    const float dt = engine::Time::deltaTime();
    switch (detector->carAirState) {
        case CarAirState::StartedFlying:
            isCarCrashed = false;
            isCarInTheAir = true;
            flightCounted_ = 0;
            StopFade();
            break;
        case CarAirState::Flying:
            // several physics steps in one frame can skip the take-off state: a flight all the same
            if (!isCarInTheAir) {
                isCarCrashed = false;
                isCarInTheAir = true;
                flightCounted_ = 0;
                StopFade();
            }
            totalAirTime += dt;
            flightCounted_ += dt;
            // The limit is 0.1 s of the chain's total, not of this flight, so a chained jump shows
            // the panel from its first flying frame.
            if (totalAirTime > 0.1f) isCarInTheAirOver1Second = true;
            if (isCarInTheAirOver1Second) {
                if (airTimeGO) airTimeGO->setActive(true);
                setAlpha(1);
                if (nitroBoost) nitroBoost->AirTimeBonus(dt);
                SetAirText();
            }
            break;
        case CarAirState::FlyingCrashed:
            // Time stops growing in this state, and the text turns red. The flag lasts until the
            // landing, so the flight stays lost even if the state goes back to Flying.
            isCarCrashed = true;
            SetAirText();
            break;
        case CarAirState::OnGround:
            // isCarInTheAir is cleared below, so a landing is recorded once, however many frames
            // the car then stays on the ground.
            if (!fading_ && isCarInTheAir) {
                // Keeps the detector's own flight time beside the sum of frame times counted here.
                // The last field is credited, still false until the fade ends.
                jumps.push_back({detector->flightSeconds, flightCounted_, isCarCrashed, false});
                setAlpha(1);
                fading_ = true;
                fadeWait_ = 0;
                fadeT_ = 0;
                if (nitroBoost) nitroBoost->AirTimeBonus(0);
                if (isCarCrashed) {
                    char buf[64];
                    std::snprintf(buf, sizeof buf, "air time of a crashed flight: %.2f", totalAirTime);
                    engine::Log::info(buf);
                    // Cleared now rather than at the end of the fade, so a new jump during the
                    // fade starts from 0.
                    totalAirTime = 0;
                    isCarCrashed = false;
                    firstUncredited_ = jumps.size();  // the whole chain is lost with it
                }
            }
            isCarInTheAirOver1Second = false;
            isCarInTheAir = false;
            break;
        // Nothing is settled yet: the jump is recorded and the fade begins when the state reaches
        // OnGround.
        case CarAirState::Landed:
            break;
    }
    if (fading_) runFade(dt);
}

void AirTimeController::runFade(float dt) {
    // opaque for 2 s, then 0.3 s to nothing; the flight is credited at the end
    if (fadeWait_ < 2.0f) {
        fadeWait_ += dt;
        return;
    }
    fadeT_ += dt / fadeTime;
    // The step takes a growing share of the alpha that is left: at fadeT_ = 0.5 it halves it.
    // Without a panel the timing still runs, so the credit does not depend on the display.
    if (airTimeGO)
        if (auto* g = airTimeGO->getComponent<engine::ui::CanvasGroup>()) g->alpha += (0 - g->alpha) * fadeT_;
    if (fadeT_ >= 1) {
        if (airTimeGO) airTimeGO->setActive(false);
        // Ends the fade so that the next frame does not credit again.
        fading_ = false;
        DealWithAirTimeScore();
    }
}

}  // namespace game
