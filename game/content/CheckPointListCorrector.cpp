/*
 * Casts a ray down from each direct child of its transform and only logs what it finds; no
 * checkpoint is moved.
 */
#include "game/content/CheckPointListCorrector.h"

#include "engine/core/GameObject.h"
#include "game/core/DebugModeControl.h"
#include "game/core/TDebug.h"

namespace game::content {

void CheckPointListCorrector::start() {
    if (!DebugModeControl::Instance || !DebugModeControl::Instance->DebugModeOn()) return;
    for (engine::Transform* child : transform().children()) {
        engine::RaycastHit hit;
        const std::string& name = child->gameObject().name;
        // The ray follows the child's own down axis, so a tilted checkpoint is measured along its
        // tilt.
        if (!engine::Physics::raycast(child->position(), -child->up(), hit, 50.0f, obstacleLayers))
            TDebug::LogError(name + " checkpoint YUKARI kaldir!!!");
        else if (hit.distance > 1.0f)
            TDebug::LogWarning(name + " checkpoint ASAGI indir!!!");
    }
}

}  // namespace game::content
