#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Mesh.h"

namespace game::content {

struct CarDesign;

// The body shapes a car's design may name ("body": {"shape": ...}).
const std::vector<std::string>& carBodyShapes();

// Where the hood's square lies in the body's UVs (v from this to this + 1): the front decal is
// shifted by it so it shows on the hood alone.
inline constexpr float kHoodDecalV = 10.0f;

// Sub-meshes of the generated body, in the order of the body renderer's materials.
enum CarBodyPart { BodyPaint = 0, BodyGlass = 1, BodyHeadlights = 2, BodyTailLights = 3, BodyTrim = 4 };

// The visible body of a car: a loft of cross-sections along its length, shaped by its class
// (hood, windscreen, roof, rear window, trunk or bed), with wheel arches cut over both axles so the
// wheels show, glass for the windows, lamps front and back and a dark trim (grille, sills). The
// side faces carry UVs along the length and height so the side decals sit on the doors; the top
// faces carry UVs across and along, for the front decal on the hood.
std::shared_ptr<engine::Mesh> buildCarBodyMesh(const CarDesign& c);

// A wheel: tyre with a tread band, rim with spokes that show it turning.
std::shared_ptr<engine::Mesh> buildCarWheelMesh(const CarDesign& c);

}  // namespace game::content
