#include "game/content/CarBody.h"

#include <algorithm>
#include <cmath>

#include "game/content/CarTemplates.h"
#include "game/content/ProceduralMesh.h"

namespace game::content {

using engine::vec2;
using engine::vec3;

namespace {

// One cross-section of a class's side profile, along the length (-0.5 rear .. 0.5 front):
// beltline in shares of the body height, top (up to 1 the body, above 1 the cabin in shares of the
// cabin height), the top's half width in shares of the body's, and what the stretch up to the
// next section is: 'B' body (hood, trunk, bed), 'W' sloped glass (windscreen, rear window),
// 'R' roof over side windows.
struct Section {
    float z, belt, top, topWidth;
    char next;
};

struct Shape {
    const char* name;
    std::vector<Section> sections;
};

const std::vector<Shape>& shapes() {
    static const std::vector<Shape> s = {
        // short tail, steep hatch, tall cabin
        {"hatch",
         {{-0.5f, 0.72f, 0.8f, 0.84f, 'B'},
          {-0.46f, 0.95f, 1.0f, 0.84f, 'W'},
          {-0.36f, 1.0f, 1.92f, 0.76f, 'R'},
          {0.06f, 1.0f, 2.0f, 0.78f, 'W'},
          {0.24f, 0.98f, 1.02f, 0.86f, 'B'},
          {0.46f, 0.82f, 0.86f, 0.86f, 'B'},
          {0.5f, 0.58f, 0.6f, 0.8f, 'B'}}},
        // three boxes: trunk, cabin, hood
        {"coupe",
         {{-0.5f, 0.7f, 0.76f, 0.85f, 'B'},
          {-0.38f, 0.95f, 1.0f, 0.86f, 'W'},
          {-0.2f, 1.0f, 1.9f, 0.72f, 'R'},
          {0.06f, 1.0f, 1.96f, 0.72f, 'W'},
          {0.24f, 0.98f, 1.02f, 0.86f, 'B'},
          {0.46f, 0.8f, 0.84f, 0.86f, 'B'},
          {0.5f, 0.55f, 0.58f, 0.8f, 'B'}}},
        // low and short, a small hard top set back
        {"roadster",
         {{-0.5f, 0.72f, 0.78f, 0.85f, 'B'},
          {-0.32f, 0.95f, 1.0f, 0.86f, 'W'},
          {-0.18f, 1.0f, 1.75f, 0.68f, 'R'},
          {-0.02f, 1.0f, 1.8f, 0.68f, 'W'},
          {0.16f, 0.98f, 1.02f, 0.86f, 'B'},
          {0.46f, 0.74f, 0.8f, 0.86f, 'B'},
          {0.5f, 0.5f, 0.54f, 0.8f, 'B'}}},
        // cab up front, a long flat bed behind
        {"pickup",
         {{-0.5f, 0.86f, 0.9f, 0.94f, 'B'},
          {-0.1f, 0.95f, 1.0f, 0.9f, 'W'},
          {-0.09f, 1.0f, 1.95f, 0.84f, 'R'},
          {0.12f, 1.0f, 2.0f, 0.84f, 'W'},
          {0.22f, 1.0f, 1.04f, 0.9f, 'B'},
          {0.47f, 0.92f, 0.95f, 0.9f, 'B'},
          {0.5f, 0.7f, 0.72f, 0.9f, 'B'}}},
        // long hood, fastback roof running into the tail
        {"muscle",
         {{-0.5f, 0.8f, 0.86f, 0.9f, 'B'},
          {-0.44f, 0.95f, 1.0f, 0.88f, 'W'},
          {-0.12f, 1.0f, 1.9f, 0.72f, 'R'},
          {0.04f, 1.0f, 1.95f, 0.72f, 'W'},
          {0.2f, 1.0f, 1.05f, 0.88f, 'B'},
          {0.47f, 0.9f, 0.95f, 0.88f, 'B'},
          {0.5f, 0.62f, 0.66f, 0.85f, 'B'}}},
        // wedge: a low nose rising to a short cabin in the middle, a deck behind it
        {"wedge",
         {{-0.5f, 0.82f, 0.88f, 0.86f, 'B'},
          {-0.3f, 0.98f, 1.05f, 0.84f, 'W'},
          {-0.1f, 1.0f, 1.85f, 0.64f, 'R'},
          {0.04f, 1.0f, 1.9f, 0.64f, 'W'},
          {0.3f, 0.86f, 0.9f, 0.86f, 'B'},
          {0.5f, 0.36f, 0.4f, 0.8f, 'B'}}},
    };
    return s;
}

const Shape& shapeFor(const std::string& name) {
    for (const auto& s : shapes())
        if (name == s.name) return s;
    return shapes()[1];
}

Section sectionAt(const Shape& s, float z) {
    const auto& v = s.sections;
    if (z <= v.front().z) return v.front();
    for (std::size_t i = 0; i + 1 < v.size(); ++i)
        if (z <= v[i + 1].z) {
            const float t = (z - v[i].z) / std::max(v[i + 1].z - v[i].z, 1e-6f);
            return {z, v[i].belt + (v[i + 1].belt - v[i].belt) * t, v[i].top + (v[i + 1].top - v[i].top) * t,
                    v[i].topWidth + (v[i + 1].topWidth - v[i].topWidth) * t, v[i].next};
        }
    return v.back();
}

std::vector<std::uint32_t>& sub(engine::Mesh& m, int i) {
    if (static_cast<int>(m.subMeshes.size()) <= i) m.subMeshes.resize(i + 1);
    return m.subMeshes[i].indices;
}
void quad(engine::Mesh& m, int s, vec3 a, vec3 b, vec3 c, vec3 d, vec2 ua, vec2 ub, vec2 uc, vec2 ud) {
    auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.uvs.insert(m.uvs.end(), {ua, ub, uc, ud});
    auto& idx = sub(m, s);
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
void tri(engine::Mesh& m, int s, vec3 a, vec3 b, vec3 c, vec2 uv) {
    auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {a, b, c});
    m.uvs.insert(m.uvs.end(), 3, uv);
    auto& idx = sub(m, s);
    idx.insert(idx.end(), {base, base + 1, base + 2});
}

// A box turned by `angle` about the x axis through `pivot`, for spokes.
void addTurnedBox(engine::Mesh& m, vec3 center, vec3 size, float angle, int s) {
    const std::size_t first = m.positions.size();
    procedural::addBox(m, center, size, s);
    const float c = std::cos(angle), n = std::sin(angle);
    for (std::size_t i = first; i < m.positions.size(); ++i) {
        vec3& p = m.positions[i];
        p = vec3(p.x, p.y * c - p.z * n, p.y * n + p.z * c);
    }
}

}  // namespace

const std::vector<std::string>& carBodyShapes() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& s : shapes()) n.push_back(s.name);
        return n;
    }();
    return names;
}

std::shared_ptr<engine::Mesh> buildCarBodyMesh(const CarDesign& c) {
    const Shape& shape = shapeFor(c.bodyShape);
    auto m = std::make_shared<engine::Mesh>();
    m->name = c.name + " Body";
    for (int i = 0; i <= BodyTrim; ++i) sub(*m, i);

    const float L = c.length, hw = c.width * 0.5f, H = c.bodyHeight;
    auto height = [&](float f) {
        return f <= 1.0f ? c.clearance + f * H : c.clearance + H + (f - 1.0f) * c.cabinHeight;
    };
    // wheel arches over both axles: the sills rise over each wheel so the wheels show
    const float archHalf = c.wheelRadius + 0.07f;
    const float archTop = 2.0f * c.wheelRadius + 0.05f;
    const float axles[2] = {-0.5f * c.wheelBase, 0.5f * c.wheelBase};
    auto floorAt = [&](float z) {
        float y = c.clearance;
        for (float a : axles) {
            const float d = std::abs(z - a);
            if (d >= archHalf) continue;
            const float t = d <= 0.7f * archHalf ? 1.0f : (archHalf - d) / (0.3f * archHalf);
            y = std::max(y, c.clearance + (archTop - c.clearance) * t);
        }
        return y;
    };

    std::vector<float> zs;
    for (const auto& s : shape.sections) zs.push_back(s.z * L);
    for (float a : axles)
        for (float d : {-1.0f, -0.7f, 0.0f, 0.7f, 1.0f}) zs.push_back(a + d * archHalf);
    std::sort(zs.begin(), zs.end());
    zs.erase(std::remove_if(zs.begin(), zs.end(), [&](float z) { return z < -0.5f * L || z > 0.5f * L; }),
             zs.end());
    zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float b) { return std::abs(a - b) < 1e-3f; }),
             zs.end());

    // the ring of a section: bottom left, up the left side, across the top, down the right side
    struct Ring {
        vec3 p[8];
        char next;
    };
    std::vector<Ring> rings;
    for (float z : zs) {
        const Section s = sectionAt(shape, z / L);
        const float low = floorAt(z);
        // a low nose or tail bulges into a fender over the wheel
        const float belt = std::max(height(s.belt), low + 0.08f);
        const float top = std::max(height(s.top), belt + 0.02f);
        const float mid = low + 0.45f * (belt - low);
        const float tw = hw * s.topWidth;
        Ring r;
        r.next = s.next;
        r.p[0] = {-hw * 0.93f, low, z};
        r.p[1] = {-hw, mid, z};
        r.p[2] = {-hw * 0.97f, belt, z};
        r.p[3] = {-tw, top, z};
        r.p[4] = {tw, top, z};
        r.p[5] = {hw * 0.97f, belt, z};
        r.p[6] = {hw, mid, z};
        r.p[7] = {hw * 0.93f, low, z};
        rings.push_back(r);
    }
    // Decal UVs: the left side 0..1 along the length, the right side -1..0 (its decal is mirrored),
    // the body below the beltline 0..4 in height (the side decals are a quarter as high as wide);
    // the hood a square about its middle at v 10..11 (the front decal is shifted there). Anything
    // else lies outside every decal.
    float hoodStart = 0.25f * L;
    for (std::size_t i = 0; i + 1 < shape.sections.size(); ++i)
        if (shape.sections[i].next == 'W') hoodStart = shape.sections[i + 1].z * L;
    const float hoodMid = 0.5f * (hoodStart + 0.5f * L);
    auto sideUv = [&](vec3 p, bool left) {
        const float u = (p.z + 0.5f * L) / L;
        return vec2(left ? u : -u, 4.0f * (p.y - c.clearance) / H);
    };
    auto topUv = [&](vec3 p, bool hood) {
        if (!hood) return vec2(0.5f, 30.0f);
        const float badge = std::min(c.width * 0.5f, 0.8f);
        return vec2(0.5f + p.x / badge, kHoodDecalV + 0.5f + (p.z - hoodMid) / badge);
    };
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        const Ring &a = rings[i], &b = rings[i + 1];
        const char kind = sectionAt(shape, 0.5f * (a.p[0].z + b.p[0].z) / L).next;
        const bool hood = kind == 'B' && a.p[0].z >= 0.0f;
        for (int k = 0; k < 8; ++k) {
            const int n = (k + 1) % 8;
            int part = BodyPaint;
            if (k == 7) part = BodyTrim;
            if ((k == 2 || k == 4) && kind != 'B') part = BodyGlass;
            if (k == 3 && kind == 'W') part = BodyGlass;
            vec2 ua, ub, uc, ud;
            if (k == 3) {
                ua = topUv(a.p[k], hood), ub = topUv(b.p[k], hood), uc = topUv(b.p[n], hood),
                ud = topUv(a.p[n], hood);
            } else {
                const bool left = k < 3;
                ua = sideUv(a.p[k], left), ub = sideUv(b.p[k], left), uc = sideUv(b.p[n], left),
                ud = sideUv(a.p[n], left);
            }
            quad(*m, part, a.p[k], b.p[k], b.p[n], a.p[n], ua, ub, uc, ud);
        }
    }
    // the ends: fans round each end's middle
    for (int end = 0; end < 2; ++end) {
        const Ring& r = end == 0 ? rings.front() : rings.back();
        vec3 centre(0);
        for (auto& p : r.p) centre += p / 8.0f;
        for (int k = 0; k < 8; ++k) {
            const int n = (k + 1) % 8;
            if (end == 0)
                tri(*m, BodyPaint, centre, r.p[k], r.p[n], vec2(0.5f, 50.0f));
            else
                tri(*m, BodyPaint, centre, r.p[n], r.p[k], vec2(0.5f, 50.0f));
        }
    }
    // lamps and the grille, standing a little proud of the ends
    const Ring &rear = rings.front(), &front = rings.back();
    const float fz = front.p[0].z, rz = rear.p[0].z;
    const float fLow = front.p[0].y, fBelt = front.p[2].y;
    const float rLow = rear.p[0].y, rBelt = rear.p[2].y;
    const float lampW = std::min(0.34f, hw * 0.36f);
    for (float side : {-1.0f, 1.0f}) {
        procedural::addBox(*m, {side * hw * 0.62f, fLow + 0.72f * (fBelt - fLow), fz},
                           {lampW, std::max(0.07f, 0.2f * (fBelt - fLow)), 0.06f}, BodyHeadlights);
        procedural::addBox(*m, {side * hw * 0.66f, rLow + 0.72f * (rBelt - rLow), rz},
                           {lampW, std::max(0.07f, 0.22f * (rBelt - rLow)), 0.06f}, BodyTailLights);
    }
    procedural::addBox(*m, {0, fLow + 0.38f * (fBelt - fLow), fz}, {hw * 0.8f, 0.3f * (fBelt - fLow), 0.05f},
                       BodyTrim);
    procedural::computeNormals(*m);
    return m;
}

std::shared_ptr<engine::Mesh> buildCarWheelMesh(const CarDesign& c) {
    auto m = std::make_shared<engine::Mesh>();
    m->name = c.name + " Wheel";
    const float r = c.wheelRadius, w = c.wheelWidth;
    procedural::addCylinderX(*m, vec3(0), r, w, 16, 0);                  // tyre, its tread bands round it
    procedural::addCylinderX(*m, vec3(0), r * 0.66f, w * 1.02f, 12, 1);  // rim
    procedural::addCylinderX(*m, vec3(0), r * 0.16f, w * 1.12f, 8, 0);   // dark hub
    // five spokes on each face: they show the wheel turning
    for (float face : {-1.0f, 1.0f})
        for (int i = 0; i < 5; ++i)
            addTurnedBox(*m, {face * w * 0.53f, r * 0.34f, 0}, {0.03f, r * 0.6f, r * 0.14f},
                         6.2831853f * static_cast<float>(i) / 5.0f, 1);
    procedural::computeNormals(*m);
    return m;
}

}  // namespace game::content
