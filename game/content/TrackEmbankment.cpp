#include "game/content/TrackEmbankment.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/ProceduralMesh.h"

namespace game::content {

using engine::vec2;
using engine::vec3;

namespace {

constexpr float WallThickness = 2.5f;   // the walls' solid block, as the track builder makes it
constexpr float WallFootDepth = 0.95f;  // its faces reach this far below the road's edge
constexpr float TileMetres = 16.0f;     // the ground picture's repeat

struct Bank {
    vec3 top, foot;
};

// Triangles facing `outward`, whatever order their corners come in.
void facing(engine::Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, const vec3& outward) {
    const vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    auto& idx = m.subMeshes[0].indices;
    if (glm::dot(n, outward) >= 0)
        idx.insert(idx.end(), {a, b, c});
    else
        idx.insert(idx.end(), {a, c, b});
}

std::shared_ptr<engine::Mesh> emptyMesh(const std::string& name) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = name;
    m->subMeshes.resize(1);
    return m;
}

std::uint32_t vertex(engine::Mesh& m, const vec3& p, vec2 uv) {
    m.positions.push_back(p);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.positions.size() - 1);
}

void draw(const std::shared_ptr<engine::Mesh>& mesh, const std::string& texture, engine::Transform* parent) {
    if (mesh->subMeshes[0].indices.empty()) return;
    procedural::computeNormals(*mesh);
    auto mat = std::make_shared<engine::Material>(mesh->name);
    mat->setTexture("_MainTex", texture);
    auto* o = engine::GameObject::create(mesh->name, parent);
    auto* r = o->addComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->materials = {std::move(mat)};
    r->castShadows = false;
}

}  // namespace

EmbankmentStats buildEmbankments(const TrackData& d, const TrackGeometry& g, const WorldLook& look,
                                 const WaterArea& water, float groundY, engine::Transform* parent) {
    EmbankmentStats stats;
    const int n = static_cast<int>(g.samples.size());
    if (n < 3) return stats;
    // grass and sand lie at a bank's slope; concrete stands as a retaining wall
    const bool concrete = look.ground == WorldLook::Ground::Concrete;
    const float outPerMetre = concrete ? 0.12f : 1.25f;
    const float maxOut = concrete ? 1.5f : 9.0f;  // the scenery keeps ~10 m off raised road

    auto across = [](const TrackSample& s, float side) {
        return glm::normalize(vec3(s.right.x, 0, s.right.z)) * side;
    };
    auto bankOf = [&](const TrackSample& s, float side) {
        Bank b;
        b.top = s.center + s.right * side * (s.halfWidth + d.shoulder) + across(s, side) * WallThickness +
                vec3(0, 0.05f - WallFootDepth, 0);
        const float h = std::max(0.0f, b.top.y - groundY);
        b.foot = b.top + across(s, side) * std::min(h * outPerMetre, maxOut);
        b.foot.y = groundY - 0.05f;  // a little into the ground: no seam
        b.top.y = std::max(b.top.y, b.foot.y);
        return b;
    };
    std::vector<Bank> left(n), right(n);
    std::vector<bool> raised(n), open(n);
    for (int i = 0; i < n; ++i) {
        left[i] = bankOf(g.samples[i], -1);
        right[i] = bankOf(g.samples[i], 1);
        raised[i] = std::max(left[i].top.y, right[i].top.y) > groundY + 0.05f;
    }
    // a bridge where another stretch of road, or water, lies under the road or its banks
    for (int i = 0; i < n; ++i) {
        if (!raised[i]) continue;
        const TrackSample& s = g.samples[i];
        const float reach = s.halfWidth + d.shoulder + WallThickness + maxOut;
        for (int k = 0; k < n && !open[i]; ++k) {
            const TrackSample& o = g.samples[k];
            if (o.center.y > s.center.y - 1.5f) continue;
            if (std::abs(std::remainder(s.distance - o.distance, g.length)) < 40.0f) continue;
            const float r = reach + o.halfWidth + d.shoulder + WallThickness + 2.0f;
            const vec2 off(o.center.x - s.center.x, o.center.z - s.center.z);
            if (glm::dot(off, off) < r * r) open[i] = true;
        }
        for (const vec3& p : {s.center, left[i].foot, right[i].foot})
            if (water.depthAt(p.x, p.z) > 0) open[i] = true;
    }

    auto banks = emptyMesh(d.name + " Embankment");
    auto deck = emptyMesh(d.name + " Bridge Deck");
    for (float side : {-1.0f, 1.0f}) {
        const std::vector<Bank>& b = side < 0 ? left : right;
        // one pair of corners per sample and a last pair closing the loop, shared by the spans
        const auto base = static_cast<std::uint32_t>(banks->positions.size());
        for (int i = 0; i <= n; ++i) {
            const Bank& k = b[i % n];
            const float u = (i == n ? g.length : g.samples[i].distance) / TileMetres;
            // the picture's across runs down the bank, so a lawn's mowing stripes follow the road
            vertex(*banks, k.top, vec2(0, u));
            vertex(*banks, k.foot, vec2(glm::length(k.top - k.foot) / TileMetres, u));
        }
        for (int i = 0; i < n; ++i) {
            const int j = (i + 1) % n;
            if (open[i] || open[j] || (!raised[i] && !raised[j])) continue;
            const std::uint32_t t0 = base + 2 * i, f0 = t0 + 1, t1 = t0 + 2, f1 = t0 + 3;
            const vec3 out = across(g.samples[i], side) + vec3(0, 0.3f, 0);
            facing(*banks, t0, f0, f1, out);
            facing(*banks, t0, f1, t1, out);
        }
    }
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n, before = (i + n - 1) % n;
        const TrackSample& s = g.samples[i];
        if (open[i] && raised[i]) {
            ++stats.bridged;
            // the deck's underside from this sample to the next
            const float u0 = s.distance / TileMetres,
                        u1 = (j == 0 ? g.length : g.samples[j].distance) / TileMetres;
            const float w = glm::length(right[i].top - left[i].top) / TileMetres;
            auto a = vertex(*deck, left[i].top, vec2(0, u0)), b = vertex(*deck, right[i].top, vec2(w, u0)),
                 c = vertex(*deck, left[j].top, vec2(0, u1)), e = vertex(*deck, right[j].top, vec2(w, u1));
            facing(*deck, a, b, e, vec3(0, -1, 0));
            facing(*deck, a, e, c, vec3(0, -1, 0));
            continue;
        }
        if (open[i] || !raised[i]) continue;
        ++stats.banked;
        // where the bank gives way to a bridge, a face across its end
        for (const auto& [next, dir] : {std::pair{j, 1.0f}, std::pair{before, -1.0f}}) {
            if (!open[next]) continue;
            const float wide = glm::length(right[i].foot - left[i].foot) / TileMetres;
            const float tall = std::max(left[i].top.y, right[i].top.y) - groundY;
            auto a = vertex(*banks, left[i].foot, vec2(0, 0)),
                 b = vertex(*banks, left[i].top, vec2(std::min(wide, 0.5f), tall / TileMetres)),
                 c = vertex(*banks, right[i].top, vec2(wide - std::min(wide, 0.5f), tall / TileMetres)),
                 e = vertex(*banks, right[i].foot, vec2(wide, 0));
            const vec3 out = s.forward * dir;
            facing(*banks, a, b, c, out);
            facing(*banks, a, c, e, out);
        }
    }
    draw(banks, groundTexture(look.ground), parent);
    draw(deck, groundTexture(WorldLook::Ground::Concrete), parent);
    return stats;
}

}  // namespace game::content
