/*
 * Builds simple solids by appending vertices and triangle indices to a mesh. The sub-meshes share
 * one vertex array, so indices count from the start of the whole mesh. Faces get their own
 * vertices instead of sharing them with neighbours, which is what makes the shading flat. The add
 * functions leave normals alone, so computeNormals() has to run after the last of them, as box()
 * does.
 */
#include "game/content/ProceduralMesh.h"

#include <cmath>

namespace game::content::procedural {

using engine::vec2;
using engine::vec3;

namespace {
std::vector<std::uint32_t>& sub(engine::Mesh& m, int i) {
    // Also creates empty sub-meshes below i: asking for 2 on a new mesh makes 0, 1 and 2. The
    // returned reference lasts only until the list grows again.
    if (static_cast<int>(m.subMeshes.size()) <= i) m.subMeshes.resize(i + 1);
    return m.subMeshes[i].indices;
}
void quad(engine::Mesh& m, int s, vec3 a, vec3 b, vec3 c, vec3 d) {
    // a b c d counter-clockwise seen from outside
    auto base = static_cast<std::uint32_t>(m.positions.size());
    // base was read before this insert, so it points at the first new vertex: with 8 vertices
    // present the triangles are 8, 9, 10 and 8, 10, 11.
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.uvs.insert(m.uvs.end(), {vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)});
    auto& idx = sub(m, s);
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

void addCabin(engine::Mesh& m, const vec3& c, const vec3& size, float topScale, float topShift, int s) {
    vec3 h = size * 0.5f;
    // A size.x of 2 with topScale 0.8 gives a top reaching 0.8 either side of the centre. A
    // positive topShift moves the top towards +z, the front; a negative one towards the back.
    float tx = h.x * topScale, tz = h.z * topScale, sz = topShift;
    vec3 b[4] = {c + vec3(-h.x, -h.y, -h.z), c + vec3(h.x, -h.y, -h.z), c + vec3(h.x, -h.y, h.z),
                 c + vec3(-h.x, -h.y, h.z)};
    vec3 t[4] = {c + vec3(-tx, h.y, -tz + sz), c + vec3(tx, h.y, -tz + sz), c + vec3(tx, h.y, tz + sz),
                 c + vec3(-tx, h.y, tz + sz)};
    quad(m, s, t[0], t[3], t[2], t[1]);  // top
    quad(m, s, b[0], b[1], b[2], b[3]);  // bottom
    quad(m, s, b[3], b[2], t[2], t[3]);  // front (+z)
    quad(m, s, b[1], b[0], t[0], t[1]);  // back
    quad(m, s, b[2], b[1], t[1], t[2]);  // right
    quad(m, s, b[0], b[3], t[3], t[0]);  // left
}

void addBox(engine::Mesh& m, const vec3& c, const vec3& size, int s) {
    addCabin(m, c, size, 1.0f, 0.0f, s);
}

void addCylinderX(engine::Mesh& m, const vec3& c, float r, float w, int sides, int s) {
    float hw = w * 0.5f;
    for (int i = 0; i < sides; ++i) {
        float a0 = 6.2831853f * i / sides, a1 = 6.2831853f * (i + 1) / sides;
        vec3 p0(0, std::sin(a0) * r, std::cos(a0) * r), p1(0, std::sin(a1) * r, std::cos(a1) * r);
        vec3 l(-hw, 0, 0), rr(hw, 0, 0);
        quad(m, s, c + l + p0, c + l + p1, c + rr + p1, c + rr + p0);
        // The end caps get six vertices of their own per side, so the rim stays a hard edge.
        auto base = static_cast<std::uint32_t>(m.positions.size());
        m.positions.insert(m.positions.end(),
                           {c + rr, c + rr + p0, c + rr + p1, c + l, c + l + p1, c + l + p0});
        m.uvs.insert(m.uvs.end(), 6, vec2(0.5f));
        auto& idx = sub(m, s);
        idx.insert(idx.end(), {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
}

void addQuadXZ(engine::Mesh& m, const vec3& c, float sx, float sz, int s) {
    // Corner order makes the face point up, towards +y.
    quad(m, s, c + vec3(-sx / 2, 0, -sz / 2), c + vec3(-sx / 2, 0, sz / 2), c + vec3(sx / 2, 0, sz / 2),
         c + vec3(sx / 2, 0, -sz / 2));
}

void computeNormals(engine::Mesh& m) {
    m.normals.assign(m.positions.size(), vec3(0));
    for (auto& sm : m.subMeshes)
        for (std::size_t i = 0; i + 2 < sm.indices.size(); i += 3) {
            auto a = sm.indices[i], b = sm.indices[i + 1], c = sm.indices[i + 2];
            // Left unnormalized, so where triangles share a vertex the larger one weighs more in
            // the sum.
            vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
            m.normals[a] += n;
            m.normals[b] += n;
            m.normals[c] += n;
        }
    // A vertex with no usable triangle gets an upward normal instead of a division by zero.
    for (auto& n : m.normals) n = glm::length(n) > 1e-9f ? glm::normalize(n) : vec3(0, 1, 0);
    if (m.uvs.size() != m.positions.size()) m.uvs.resize(m.positions.size(), vec2(0));
    ++m.version;
}

std::shared_ptr<engine::Mesh> box(const std::string& name, const vec3& size) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    addBox(*m, vec3(0), size);
    computeNormals(*m);
    return m;
}

}  // namespace game::content::procedural
