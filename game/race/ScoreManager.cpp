/*
 * Works out the bonus lines of a race from values gathered while it runs. awake() fills the map in
 * results order; the first car loaded becomes the player's and brings in the race entry with its
 * saved stars, and a crash of that car clears noCrash. CalculateTotalScore() writes the scores
 * into the map and returns a reference to it, so a caller sees later changes too. TotalScore()
 * adds up whatever the last calculation left there.
 */
#include "game/race/ScoreManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/Timer.h"

namespace game {

std::function<int(int, int, int)> ScoreManager::savedStarsReader;

namespace {
// Registered during static initialisation; the reset drops the reader so that it does not outlive
// the run that set it.
const bool defined = engine::Engine::defineSubsystem(
    engine::SubsystemId::Race, {nullptr, [] { ScoreManager::savedStarsReader = nullptr; }});
int ceilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}
}  // namespace

void ScoreManager::awake() {
    bonusScores.clear();
    // The map holds copies, so scores set later go into the map and the attribute fields stay as
    // configured.
    bonusScores[BonusScores::raceFinishBonus] = raceFinishBonusAttributes;
    bonusScores[BonusScores::finishTimeBonus] = finishTimeBonusAttributes;
    bonusScores[BonusScores::runAwayWinnerBonus] = runAwayWinnerBonusAttributes;
    bonusScores[BonusScores::airTimeBonus] = airTimeBonusAttributes;
    bonusScores[BonusScores::starBonus] = starBonusAttributes;
    bonusScores[BonusScores::noCrashBonus] = noCrashBonusAttributes;
    bonusScores[BonusScores::nearMissBonus] = nearMissBonusAttributes;
    if (auto* t = engine::GameObject::findWithTag("Timer")) timer = t->getComponent<Timer>();
}

void ScoreManager::onEnable() {
    EventManager::OnCarLoaded.add(this, &ScoreManager::CarLoaded);
    EventManager::OnCrash.add(this, &ScoreManager::Crashed);
}
void ScoreManager::onDisable() {
    EventManager::OnCarLoaded.remove(this, &ScoreManager::CarLoaded);
    EventManager::OnCrash.remove(this, &ScoreManager::Crashed);
}

// Handles one car per enabling: it unsubscribes at once, so AI cars loaded later cannot take the
// player's place.
void ScoreManager::CarLoaded(engine::GameObject* car) {
    // the first car loaded in a track scene is the player's
    EventManager::OnCarLoaded.remove(this, &ScoreManager::CarLoaded);
    playerCar = car;
    noCrash = true;
    LoadNewRaceInfos();
}

// The car's no-damage flag is cleared by the same collisions that raise OnCrash.
void ScoreManager::Crashed(engine::GameObject* car) {
    if (car && car == playerCar) noCrash = false;
}

void ScoreManager::LoadNewRaceInfos() {
    gameTypeInGameController = getComponent<GameTypeInGameController>();
    if (!gameTypeInGameController) return;
    const GameType& g = gameTypeInGameController->gameType;
    worldIndex = g.worldIndex;
    trackIndex = g.trackIndex;
    gameTypeIndex = g.gameTypeIndex;
    // A plugged-in reader takes precedence over the star count carried by the entry.
    savedStars = savedStarsReader ? savedStarsReader(worldIndex, trackIndex, gameTypeIndex) : g.starCount;
}

const OrderedMap<BonusScores, BonusScoreAttributes>& ScoreManager::CalculateTotalScore(bool success) {
    if (!gameTypeInGameController) gameTypeInGameController = getComponent<GameTypeInGameController>();
    // A failed race skips these lines, leaving them as they were (0 after awake()), and scores
    // only the air time.
    if (success) {
        bonusScores[BonusScores::raceFinishBonus].score(raceFinishScore);

        finishTime = timer ? timer->getCurrentTime() : 0.0f;
        float diff = totalAverageTrackFinishTime - finishTime;
        // Pays for time under the average, up to 8 seconds: at 400 per second, 4.5 s ahead gives
        // 1800 and 20 s ahead gives 3200. Being level or slower gives 0.
        bonusScores[BonusScores::finishTimeBonus].score(
            diff > 0 ? ceilToInt(std::min(diff, 8.0f) * static_cast<float>(finishTimeScorePerSecond)) : 0);

        // The lead is capped at 7 gates and the first two pay nothing: at 600 per gate, 3 gates
        // give 600 and 7 or more give 3000.
        if (gateDifferenceOfPlayerToSecondOpponent > 6) gateDifferenceOfPlayerToSecondOpponent = 7;
        int g = gateDifferenceOfPlayerToSecondOpponent;
        bonusScores[BonusScores::runAwayWinnerBonus].score(g > 2 ? runawayWinnerScorePerGate * (g - 2) : 0);

        star = gameTypeInGameController ? gameTypeInGameController->GetStarsForCurrentScore() : 0;
        // Only stars beyond the saved ones pay: 3 earned with 1 saved makes 2 new ones, worth
        // 2400. A poorer result than the saved one counts as 0.
        int newStars = std::max(0, star - savedStars);
        // count() comes first because operator[] would insert an entry for a missing key.
        bonusScores[BonusScores::starBonus].score(starScore.count(newStars) ? starScore[newStars] : 0);

        // Either a crash event or damage noted by the vehicle is enough to lose the bonus.
        if (playerCar)
            if (auto* vehicle = playerCar->getComponent<engine::VehicleController>())
                noCrash = noCrash && vehicle->noDamageYet;
        bonusScores[BonusScores::noCrashBonus].score(noCrash ? noCrashScoreOnSuccess : 0);
    }
    // Air time pays whether or not the race succeeded, rounded up to a whole point; 2.5 s at 480
    // gives 1200.
    bonusScores[BonusScores::airTimeBonus].score(
        ceilToInt(airTimeTotal * static_cast<float>(airTimeScorePerSecond)));
    return bonusScores;
}

int ScoreManager::TotalScore() const {
    int sum = 0;
    for (auto& [k, v] : bonusScores) sum += v.score() > 0 ? v.score() : 0;
    return sum;
}

}  // namespace game
