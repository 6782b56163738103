#pragma once
#include "game/core/EventManager.h"
#include "game/core/OrderedMap.h"
#include "game/race/GameTypeManager.h"

namespace engine::ui {
class Text;
}

namespace game {

class GameTypeUIManager;

// The AI Race: the running order of every car from the last checkpoint each entered (equal
// checkpoints keep their earlier order, so the first to get there leads; before the first
// checkpoint, the order on the grid), shown as place/total.
// A car that has crossed the finish keeps its place: rolling on round the loop into the first
// checkpoint is not driving back. On the object "AI Car Race Manager".
class AIRaceManager : public GameTypeManager {
  public:
    engine::GameObject* playerCar = nullptr;
    GameTypeUIManager* gameTypeUIManager = nullptr;
    OrderedMap<engine::GameObject*, int> carRanking;
    int numberOfTotalCars = 0;
    engine::ui::Text* rankingText = nullptr;
    int playerPosition = 0;
    int totalCheckPoints = 0;  // from the track's checkpoint list; the last one is the finish

    void onEnable() override;
    void onDisable() override;

    void InitRace(Difficulty difficulty) override;
    int GetPlayerPosition() const override { return playerPosition; }

    void HandleAICarsCreatedAction(engine::GameObject* car, const CarOrderMap& aiCars);
    void DoRanking(engine::GameObject* car, int checkPointIndex);
    void WritePosition();
    void SetPlayerPosition();
};

}  // namespace game
