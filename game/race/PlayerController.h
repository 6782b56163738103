#pragma once
#include "engine/core/Component.h"

namespace engine {
class Transform;
}

namespace game {

// Finds a car's body collider: the first mesh collider among the car's active descendants tagged
// "PlayerCarCollider" or "AICarCollider".
class PlayerController : public engine::Component {
  public:
    engine::Transform* CheckIfCarHasPlayerTag() const;
};

}  // namespace game
