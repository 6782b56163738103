#pragma once
#include "engine/core/Component.h"
#include "game/core/Enums.h"
#include "game/core/OrderedMap.h"

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine

namespace game {

// Keeps an AI race close on Normal and Hard: each time its own car enters a checkpoint, the car's
// top speed and torque become a factor of their values at the start, by how many checkpoints it
// leads (or trails) the player. Off in the Speed Trap, on Challenging and with the developer
// switch DisableAiCarLimiter.
class AISpeedLimiter : public engine::Component {
  public:
    engine::VehicleController* controller = nullptr;
    int playerCarCheckPointIndex = 0;
    int thisCarCheckPointIndex = 0;
    float topSpeedOriginal = 0;
    float torqueOriginal = 0;
    float decreaseRatio = 1;
    OrderedMap<int, float> speedLimitsDict;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void EnableThisScript(Difficulty difficulty);
    void RaceStarted();
    void HandleCheckPointEnteredAction(engine::GameObject* car, int checkpointIndex);
    void HandleSpeedLimit();
    float HandleDecreaseRatio(int differenceBetweenCheckPoints) const;

  private:
    bool subscribed_ = false;
};

}  // namespace game
