/*
 * Lists mesh renderers for drawing while enabled and separates a clone's materials.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void MeshRenderer::onEnable() {
    RenderRegistry::enabled(this);
}
void MeshRenderer::onDisable() {
    RenderRegistry::disabled(this);
}
void MeshRenderer::onCloned(const CloneMap&) {
    // Slots that shared one material end up with separate copies.
    for (auto& m : materials)
        if (m) m = std::make_shared<Material>(*m);
}

}  // namespace engine
