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
    // Checkpoints passed in driving order, each crossed moving forwards; one missed checkpoint
    // is forgiven. Only a car that has come round this way can finish, so reversing over the
    // finish line behind the grid (or reversing to the last checkpoint and turning) wins nothing.
    int checkPointsInOrder = 0;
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
    // The last checkpoint passed in order (0 before any): where an automatic reset puts the car.
    int LastCheckPointInOrder() const { return checkPointsInOrder > 0 ? checkPointsInOrder - 1 : 0; }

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
    void CheckPointEntered(bool counted);
    bool movingForwardsThrough(const engine::Transform& trigger) const;
    void RaceFinished();
};

}  // namespace game
