/*
 * Collects active direct children as checkpoints, in child order, and moves a trigger container's
 * children to the ignore-raycast layer, both once at awake.
 */
#include "game/race/CheckPointList.h"

#include "engine/core/GameObject.h"

namespace game {

void CheckPointList::awake() {
    checkPointArray.clear();
    for (engine::Transform* c : transform().children())
        if (c->gameObject().activeSelf()) checkPointArray.push_back(c);
}

void DrawCheckPoint::awake() {
    for (engine::Transform* c : transform().children())
        c->gameObject().layer = engine::GameObject::IgnoreRaycastLayer;
}

}  // namespace game
