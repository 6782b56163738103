#pragma once
#include <vector>

#include "game/core/EventManager.h"
#include "game/core/OrderedMap.h"
#include "game/race/GameTypeManager.h"

namespace engine {
class Transform;
}

namespace game {

class GameTypeUIManager;

// The Speed Trap: every car's trap speeds add up to its total; the cars are ranked by total,
// highest first (equal totals keep their earlier order). The first AI car to finish starts the
// display's 10-second finish countdown. On the object "Speed Traps", whose children are the traps.
class SpeedTrapManager : public GameTypeManager {
  public:
    struct SpeedsAndGates {
        int speed = 0;  // sum of the counted trap speeds, km/h
        int gate = -1;  // last trap counted
        bool operator==(const SpeedsAndGates&) const = default;
    };

    std::vector<engine::Transform*> speedTrapCollidersArray;
    OrderedMap<engine::GameObject*, SpeedsAndGates> carsAndSpeedsDict;
    std::vector<int> carRankingTextsList;
    bool isCountdownWorking = false;
    GameTypeUIManager* gameTypeUIManager = nullptr;
    Difficulty difficulty = Difficulty::Normal;
    int playerCarRanking = 0;
    float currentTime = 10;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void InitRace(Difficulty difficulty) override;
    int GetPlayerPosition() const override { return playerCarRanking; }
    int GetFinalRank() const { return playerCarRanking; }

    void HandleAICarsCreatedAction(engine::GameObject* playerCar, const CarOrderMap& aiCarsAndOrders);
    void SpeedTrapEntered(engine::GameObject* car, int index, int speed);
    void HandleRanking(engine::GameObject* car, int speed);
    std::vector<int> DoRanking();
    void StartCountdown();
};

}  // namespace game
