#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Track-scene sanity checks: exactly one checkpoint list and one player car.
class ErrorChecker : public engine::Component {
  public:
    std::vector<engine::GameObject*> checkPointLists;
    int playerCarCount = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void CarLoaded(engine::GameObject* carGO);
};

}  // namespace game
