/*
 * Keeps a light in the render registry exactly while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void Light::onEnable() {
    RenderRegistry::enabled(this);
}
void Light::onDisable() {
    RenderRegistry::disabled(this);
}

}  // namespace engine
