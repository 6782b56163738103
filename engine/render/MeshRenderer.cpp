#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void MeshRenderer::onEnable() {
    RenderRegistry::enabled(this);
}
void MeshRenderer::onDisable() {
    RenderRegistry::disabled(this);
}

}  // namespace engine
