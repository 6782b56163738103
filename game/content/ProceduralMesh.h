#pragma once
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace game::content {

// Small builders for the low-poly meshes of cars, props and gates.
namespace procedural {

// Appends to sub-mesh `subMesh` (created when missing).
void addBox(engine::Mesh& m, const engine::vec3& center, const engine::vec3& size, int subMesh = 0);
// A cylinder along the x axis (wheels, barrels lie on their side when rotated).
void addCylinderX(engine::Mesh& m, const engine::vec3& center, float radius, float width, int sides,
                  int subMesh = 0);
// A box whose top face is narrowed and shifted back: the cabin of a car.
void addCabin(engine::Mesh& m, const engine::vec3& center, const engine::vec3& size, float topScale,
              float topShift, int subMesh = 0);
void addQuadXZ(engine::Mesh& m, const engine::vec3& center, float sizeX, float sizeZ, int subMesh = 0);
// Flat normals per face are fine for this style; they are computed from the triangles.
void computeNormals(engine::Mesh& m);
std::shared_ptr<engine::Mesh> box(const std::string& name, const engine::vec3& size);

}  // namespace procedural
}  // namespace game::content
