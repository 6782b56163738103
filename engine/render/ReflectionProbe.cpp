/*
 * Lists probes while they are enabled and searches that list for one whose mode and intensity both
 * permit reflections, so an empty list means none.
 */
#include "engine/render/ReflectionProbe.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

bool ReflectionProbe::anyActive() {
    for (auto* p : RenderRegistry::reflectionProbes())
        if (p->mode != Mode::Off && p->intensity > 0) return true;
    return false;
}

void ReflectionProbe::onEnable() {
    RenderRegistry::enabled(this);
}
void ReflectionProbe::onDisable() {
    RenderRegistry::disabled(this);
}

}  // namespace engine
