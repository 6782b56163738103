#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// Tyre marks on the road: a ring of quads, the oldest overwritten first. A wheel calls addSkidMark
// each step while it slides, passing back the index it got last time so the marks join up; -1
// starts a new strip. Drawn through a MeshRenderer on the same object (added when missing).
class SkidMarks : public Component {
  public:
    int maxMarks = 1024;
    float markWidth = 0.3f;
    float groundOffset = 0.02f;  // lifts the marks off the road to avoid flicker
    float minDistance = 0.25f;   // metres between sections of a strip
    vec4 color{0.08f, 0.08f, 0.08f, 1};

    // Returns the index of the new section, or lastIndex when the wheel has not moved far enough.
    int addSkidMark(const vec3& position, const vec3& normal, float intensity, int lastIndex);
    void clearMarks();
    int markCount() const { return count_; }
    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }

    void awake() override;

  private:
    struct Section {
        vec3 position{0}, normal{0, 1, 0}, posLeft{0}, posRight{0};
        float intensity = 0;
        int lastIndex = -1;
    };
    std::vector<Section> sections_;
    int next_ = 0;
    int count_ = 0;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    void ensureMesh();
    void writeQuad(int index);
};

// A soft dark disc under a car where real-time shadows are off; its object is switched on and
// off by the settings. Drawn through a MeshRenderer on the same object (added when missing).
class BlobShadow : public Component {
  public:
    vec2 size{2.0f, 4.2f};  // metres across x and z
    float opacity = 0.55f;
    float height = 0.03f;  // above the object's origin

    void awake() override;
};

}  // namespace engine
