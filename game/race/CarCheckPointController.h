#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Transform;
class Collider;
class VehicleController;
}  // namespace engine

namespace game {

class Timer;
class CheckPointList;
class WrongWayScript;
class ScoreManager;

// Turns a car's trigger contacts into race events: checkpoints (and the finish, the last one),
// speed traps and Time Challenge gates. Put on a car's root, it moves itself to the car's body
// collider, which it splits into a solid convex copy and a trigger box.
class CarCheckPointController : public engine::Component {
  public:
    bool isCarAI = false;
    int currentCheckPointIndex = 0;
    std::vector<engine::Transform*> checkPointList;
    int totalCheckPoints = 0;
    bool isRaceFinished = false;
    bool isTestRun = false;
    Timer* timer = nullptr;
    CheckPointList* checkPointListComp = nullptr;
    WrongWayScript* wrongWayScript = nullptr;
    ScoreManager* scoreManager = nullptr;
    engine::GameObject* thisCarGO = nullptr;
    engine::VehicleController* controller = nullptr;
    engine::Transform* playerColliderTransform = nullptr;

    int CurrentCheckPointIndex() const { return currentCheckPointIndex; }

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;

    void ActivateTestRun() { isTestRun = true; }
    int GetSecondBestGateDifference() const;
    void DestroyCar(int index);
    void GameOver(bool success);

  private:
    void moveToBodyCollider();
    void setUpOnCollider();
    void CheckPointEntered();
    void RaceFinished();
};

}  // namespace game
