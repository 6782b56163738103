/*
 * Searches the mesh colliders below the car by tag and returns the matching collider's own
 * transform, or null when none matches.
 */
#include "game/race/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace game {

engine::Transform* PlayerController::CheckIfCarHasPlayerTag() const {
    for (auto* mc : gameObject().getComponentsInChildren<engine::MeshCollider>())
        if (mc->compareTag("PlayerCarCollider") || mc->compareTag("AICarCollider")) return &mc->transform();
    return nullptr;
}

}  // namespace game
