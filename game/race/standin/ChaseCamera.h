#pragma once
#include "engine/core/Component.h"

namespace game {

// Stand-in for the race cameras: a third-person view behind the player's car; it stops following
// when the race ends (the race controller clears its target).
class ChaseCamera : public engine::Component {
  public:
    engine::Transform* target = nullptr;  // the spawned player car's, found when not set
    bool following = true;
    float distance = 7.5f, height = 2.8f;

    void lateUpdate() override;
};

}  // namespace game
