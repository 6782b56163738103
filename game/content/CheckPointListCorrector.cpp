#include "game/content/CheckPointListCorrector.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

std::function<bool()>& CheckPointListCorrector::debugModeOn() {
    static std::function<bool()> fn;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction([] { fn = nullptr; });
    }
    return fn;
}

void CheckPointListCorrector::start() {
    auto& on = debugModeOn();
    if (!on || !on()) return;
    for (engine::Transform* child : transform().children()) {
        engine::RaycastHit hit;
        const std::string& name = child->gameObject().name;
        if (!engine::Physics::raycast(child->position(), -child->up(), hit, 50.0f, obstacleLayers))
            engine::Log::error(name + " checkpoint YUKARI kaldir!!!");
        else if (hit.distance > 1.0f)
            engine::Log::warning(name + " checkpoint ASAGI indir!!!");
    }
}

}  // namespace game
