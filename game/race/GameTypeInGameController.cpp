/*
 * Picks the race mode of a track when it wakes and later turns the result into stars. The selected
 * entry is read from the garage on the GameManager object, and the three mode objects are found by
 * name, switched off, and the matching one is switched on and started through its GameTypeManager.
 * GetStarsForCurrentScore then asks that mode's manager for a place or for the time left and
 * compares it with the tables in the header, so scoring relies on the pointers stored by awake.
 */
#include "game/race/GameTypeInGameController.h"

#include "engine/core/GameObject.h"
#include "game/garage/GarageManager.h"
#include "game/race/GameTypeManager.h"
#include "game/race/TimeChallangeManager.h"

namespace game {

void GameTypeInGameController::awake() {
    if (auto* gm = engine::GameObject::findWithTag("GameManager"))
        if (auto* garage = gm->getComponent<GarageManager>()) gameType = garage->selectedGameType;
    speepTrapContainer = engine::GameObject::find("Speed Traps");
    timeChallangeGates = engine::GameObject::find("Time Challange Gates");
    AICarRaceManager = engine::GameObject::find("AI Car Race Manager");
    // All three go off first, so whatever the scene had switched on, the types that were not
    // selected end up inactive. Passing false never reaches InitRace.
    SetAICarsForGameType(false);
    SetSpeedTrapCheckpointsForGameType(false);
    SetCheckpointsForGameType(false);
    switch (gameType.gameType) {
        case GameTypes::TimeChallange:
            SetCheckpointsForGameType(true);
            break;
        case GameTypes::SpeedTrap:
            SetSpeedTrapCheckpointsForGameType(true);
            break;
        case GameTypes::AIRace:
            SetAICarsForGameType(true);
            break;
    }
}

// A missing object is skipped, so a track need not contain all three types. The difficulty is
// taken from gameType, which must be filled in before the first activation.
void GameTypeInGameController::activate(engine::GameObject* go, bool active) {
    if (!go) return;
    go->setActive(active);
    if (!active) return;
    if (auto* manager = go->getComponent<GameTypeManager>()) manager->InitRace(gameType.difficulty);
}

void GameTypeInGameController::SetCheckpointsForGameType(bool active) {
    activate(timeChallangeGates, active);
}
void GameTypeInGameController::SetSpeedTrapCheckpointsForGameType(bool active) {
    activate(speepTrapContainer, active);
}
void GameTypeInGameController::SetAICarsForGameType(bool active) {
    activate(AICarRaceManager, active);
}

// Stays 0 when neither ranked object is active, as in a Time Challenge, and StarsForPlace turns 0
// into no stars.
int GameTypeInGameController::GetPlayerPosition() const {
    int position = 0;
    if (AICarRaceManager && AICarRaceManager->activeInHierarchy())
        if (auto* m = AICarRaceManager->getComponent<GameTypeManager>()) position = m->GetPlayerPosition();
    if (speepTrapContainer && speepTrapContainer->activeInHierarchy())
        if (auto* m = speepTrapContainer->getComponent<GameTypeManager>()) position = m->GetPlayerPosition();
    return position;
}

// The table runs from one star to three, so t[2] is the best place: place 1 gives 3 stars, place 3
// gives 1, place 4 gives 0.
int GameTypeInGameController::StarsForPlace(int place) {
    const auto& t = requiredValuesForStars_FOR_AI_RACE;
    if (place == t[2]) return 3;
    if (place == t[1]) return 2;
    if (place == t[0]) return 1;
    return 0;
}

int GameTypeInGameController::StarsForTimeLeft(float t, Difficulty difficulty) {
    const auto& a = difficulty == Difficulty::Normal ? requiredValuesForStars_FOR_TIMECHALLANGE_NORMAL
                    : difficulty == Difficulty::Hard ? requiredValuesForStars_FOR_TIMECHALLANGE_HARD
                                                     : requiredValuesForStars_FOR_TIMECHALLANGE_CHALLENGING;
    // Thresholds rise with the index, so the highest must be tested first. On Normal {1, 3, 5},
    // 4.2 s left misses 5 but reaches 3 and gives 2 stars.
    if (t >= static_cast<float>(a[2])) return 3;
    if (t >= static_cast<float>(a[1])) return 2;
    if (t >= static_cast<float>(a[0])) return 1;
    return 0;
}

int GameTypeInGameController::GetStarsForCurrentScore() {
    switch (gameType.gameType) {
        case GameTypes::AIRace:
            requiredValuesForStars = requiredValuesForStars_FOR_AI_RACE;
            return StarsForPlace(GetPlayerPosition());
        case GameTypes::SpeedTrap:
            requiredValuesForStars = requiredValuesForStars_FOR_SPEED_TRAP;
            return StarsForPlace(GetPlayerPosition());
        case GameTypes::TimeChallange: {
            requiredValuesForStars = gameType.difficulty == Difficulty::Normal
                                         ? requiredValuesForStars_FOR_TIMECHALLANGE_NORMAL
                                     : gameType.difficulty == Difficulty::Hard
                                         ? requiredValuesForStars_FOR_TIMECHALLANGE_HARD
                                         : requiredValuesForStars_FOR_TIMECHALLANGE_CHALLENGING;
            // Without a TimeChallangeManager the time left stays 0, which is below the lowest
            // threshold of 1 and so earns no stars.
            float left = 0;
            if (timeChallangeGates)
                if (auto* m = timeChallangeGates->getComponent<TimeChallangeManager>())
                    left = m->GetFinalTimerDifference();
            return StarsForTimeLeft(left, gameType.difficulty);
        }
    }
    return 0;
}

}  // namespace game
