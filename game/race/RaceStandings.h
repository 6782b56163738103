#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/core/EventManager.h"
#include "game/race/RaceOutcome.h"

namespace game {

class RaceOutcomeRecorder;
class SpeedTrapManager;
class AIRaceManager;

// Follows every car of the race for the outcome's per-car entries: gives each car a CarRaceStats,
// and at the first end of race writes the standings into the outcome, in the running order of the
// game type (the speed list, the AI Race order; the player first in a Time Challenge). Sits on
// "RaceManager".
class RaceStandings : public engine::Component {
  public:
    RaceOutcomeRecorder* recorder = nullptr;
    SpeedTrapManager* speedTrapManager = nullptr;
    AIRaceManager* aiRaceManager = nullptr;
    engine::GameObject* playerCar = nullptr;
    std::vector<engine::GameObject*> aiCars;  // slot order

    void onEnable() override;
    void onDisable() override;

    void CarLoaded(engine::GameObject* car);
    void AICarsCreated(engine::GameObject* player, const CarOrderMap& cars);
    void GameOver(bool success);

    // Every car as it stands now.
    std::vector<RaceCarOutcome> standings() const;

  private:
    RaceCarOutcome entry(engine::GameObject* car) const;
    bool written_ = false;
};

}  // namespace game
