#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Triangle mesh data, engine-neutral: builders (tracks, cars) fill it, the render backend draws it
// and the physics layer can take it as a collider. Sub-meshes index into `materials` of a renderer.
// Coordinates are the engine's (left-handed: Y up, +Z forward, +X right). A triangle (a, b, c) faces
// where cross(b - a, c - a) points (seen from there its corners run clockwise on screen); only that
// side is drawn unless the material is double-sided. Missing normals are computed from the faces;
// missing uvs are zero; uv (0,0) is the first row of a texture's pixels.
struct Mesh {
    std::string name;
    std::vector<vec3> positions;
    std::vector<vec3> normals;
    std::vector<vec2> uvs;
    std::vector<vec4> colors;  // optional per-vertex colour
    struct SubMesh {
        std::vector<std::uint32_t> indices;
    };
    std::vector<SubMesh> subMeshes;
    // Bumped when the data changes after the backend has seen it.
    unsigned version = 0;
};

}  // namespace engine
