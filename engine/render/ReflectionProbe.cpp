#include "engine/render/ReflectionProbe.h"

#include "engine/core/GameObject.h"

namespace engine {

bool ReflectionProbe::anyActive() {
    for (auto* p : GameObject::findObjectsOfType<ReflectionProbe>())
        if (p->isActiveAndEnabled() && p->mode != Mode::Off && p->intensity > 0) return true;
    return false;
}

}  // namespace engine
