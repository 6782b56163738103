#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/race/RaceOutcome.h"

namespace game {

class Timer;
class NitroBoost;
class ScoreManager;
class GameTypeInGameController;
class GameTypeUIManager;
class TimeChallangeManager;

// Keeps the race's RaceOutcome as the rules play out: gates, checkpoints and traps of the player's
// car while the race runs, the clock and the reason at the first end of race, and the bonus lines,
// score, stars and rank when the results are counted. Sits on "RaceManager"; what happens after the
// end (a car rolling over a checkpoint behind the banner) is not recorded.
class RaceOutcomeRecorder : public engine::Component {
  public:
    Timer* timer = nullptr;
    ScoreManager* scoreManager = nullptr;
    GameTypeInGameController* gameTypeInGameController = nullptr;
    GameTypeUIManager* gameTypeUIManager = nullptr;
    TimeChallangeManager* timeChallangeManager = nullptr;
    engine::GameObject* playerCar = nullptr;  // the first car loaded, unless set

    const RaceOutcome& outcome() const { return outcome_; }
    // Game-type code may add per-car entries and its own figures before the race ends.
    RaceOutcome& editOutcome() { return outcome_; }

    // A rule about to end the race with a failure says why first; without that the recorder
    // works the reason out from the clocks.
    void noteFailure(RaceFailure reason) { pendingFailure_ = reason; }

    // Counts the results of the ended race once (the score manager's bonus lines, the stars of a
    // successful race, the rank) and returns the whole outcome. Later calls return it unchanged.
    const RaceOutcome& countResults(bool success);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void CarLoaded(engine::GameObject* car);
    void CheckPointEntered(engine::GameObject* car, int index);
    void SpeedTrapEntered(engine::GameObject* car, int index, int speed);
    void TimeChallangeEntered(int index, float time);
    void GameOver(bool success);

  private:
    void findParts();
    void takeAirAndNitro();
    engine::WeakRef<NitroBoost> playerNitro_;
    RaceFailure workOutFailure() const;
    RaceOutcome outcome_;
    RaceFailure pendingFailure_ = RaceFailure::None;
};

}  // namespace game
