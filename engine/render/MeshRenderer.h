#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with one material per sub-mesh at its object's transform.
class MeshRenderer : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Beyond this many metres from the camera the mesh is not drawn (0: always drawn); far
    // scenery hidden in the fog costs nothing.
    float drawDistance = 0;

    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }

    void onEnable() override;
    void onDisable() override;
    // A copy gets its own materials, so recolouring one car leaves the other copies as they are.
    void onCloned(const CloneMap& map) override;
};

}  // namespace engine
