/*
 * Plans and builds what stands around a track: stands, fences, trees, buildings, and a lake or
 * canal in the worlds that have one. planScenery works on numbers alone, placing water first, then
 * things tied to the road, then things scattered by a random stream seeded from the track's name;
 * RoadIndex and Occupancy turn down spots too close to a wall or to something already placed.
 * buildScenery then sorts the items into square batches by layer and lets ModelMaker write their
 * triangles. A loader component runs both steps once, on the first update with the drawing backend
 * present, and passes the planned water on to the embankments.
 */
#include "game/content/TrackScenery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <tuple>
#include <unordered_map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/content/SceneryKit.h"
#include "game/content/TrackEmbankment.h"

namespace game::content {

using engine::vec2;
using engine::vec3;
using engine::vec4;
using Kind = SceneryItem::Kind;

namespace {

constexpr float WallThickness = 2.5f;  // the walls' solid block, as the track builder makes it
constexpr float CellSize = 24.0f;

// A smooth step from 0 at e0 to 1 at e1. The edges may be given in falling order, as the water
// does: smooth(11, 10, 10.5) is 0.5 and anything beyond 11 is 0. They must differ, or the division
// is by zero.
float smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The road's samples by 24 m cell, to find the road near a point without walking the whole loop.
class RoadIndex {
  public:
    // Keeps references to both arguments, so they must outlive the index. The widest half width is
    // remembered because clearance needs it to know how far a road's edge can lie from its centre.
    RoadIndex(const TrackData& d, const TrackGeometry& g) : d_(d), g_(g) {
        for (std::size_t i = 0; i < g.samples.size(); ++i) {
            const vec3& c = g.samples[i].center;
            cells_[key(cellOf(c.x), cellOf(c.z))].push_back(static_cast<int>(i));
            maxHalf_ = std::max(maxHalf_, g.samples[i].halfWidth);
        }
    }
    // metres from the outer face of the nearest wall; `reach` bounds the search (beyond it the
    // answer is `reach`)
    float clearance(float x, float z, float reach, float ignoreNear = -1) const {
        const float outerMax = maxHalf_ + d_.shoulder + WallThickness;
        // Cells are found by the samples' centres, so the search reaches out by the widest road,
        // its shoulder and wall and one spacing more; with reach alone, a wide road whose centre
        // lies outside would be missed.
        const float r = reach + outerMax + d_.sampleSpacing;
        int x0 = cellOf(x - r), x1 = cellOf(x + r), z0 = cellOf(z - r), z1 = cellOf(z + r);
        float best = reach;
        for (int cx = x0; cx <= x1; ++cx)
            for (int cz = z0; cz <= z1; ++cz) {
                auto it = cells_.find(key(cx, cz));
                if (it == cells_.end()) continue;
                for (int i : it->second) {
                    const TrackSample& s = g_.samples[i];
                    if (ignoreNear >= 0) {
                        // The road is a loop, so the distance along it is wrapped: on a 1000 m
                        // track, samples at 990 and 10 are 20 m apart, not 980, and are skipped as
                        // the same stretch.
                        float along = std::abs(std::remainder(s.distance - ignoreNear, g_.length));
                        if (along < 30.0f) continue;
                    }
                    // Measured flat, without height, so a road passing above or below counts as
                    // well. The result turns negative for a point on the road or inside its wall.
                    float dx = s.center.x - x, dz = s.center.z - z;
                    // samples are a few metres apart: half a spacing covers the road between them
                    float d = std::sqrt(dx * dx + dz * dz) - (s.halfWidth + d_.shoulder + WallThickness) -
                              d_.sampleSpacing * 0.5f;
                    best = std::min(best, d);
                }
            }
        return best;
    }

  private:
    const TrackData& d_;
    const TrackGeometry& g_;
    std::unordered_map<std::int64_t, std::vector<int>> cells_;
    float maxHalf_ = 0;
    static int cellOf(float v) { return static_cast<int>(std::floor(v / CellSize)); }
    static std::int64_t key(int x, int z) {
        // Masking z to 32 bits keeps a negative z from spreading its sign bits over the half that
        // holds x, so cells on either side of the origin get different keys.
        return (static_cast<std::int64_t>(x) << 32) ^ (z & 0xffffffffll);
    }
};

// What stands where already, so two things never stand in each other.
class Occupancy {
  public:
    // Looks two cells each way, which covers at least 80 m around p: enough for a footprint of up
    // to 40 m against another of up to 40 m. Larger ones are kept in a list that is walked in
    // full.
    bool free(vec2 p, float r) const {
        int cx = cell(p.x), cz = cell(p.y);
        for (int x = cx - 2; x <= cx + 2; ++x)
            for (int z = cz - 2; z <= cz + 2; ++z) {
                auto it = cells_.find({x, z});
                if (it == cells_.end()) continue;
                for (auto& [q, rq] : it->second)
                    if (glm::length(q - p) < r + rq) return false;
            }
        // a big footprint reaches past the cells looked at
        for (auto& [q, rq] : big_)
            if (glm::length(q - p) < r + rq) return false;
        return true;
    }
    void add(vec2 p, float r) {
        // A mesa of scale 1.4 has a radius of 42 m and goes to the list of big footprints; one of
        // exactly 40 m still goes into a cell.
        if (r > 40)
            big_.push_back({p, r});
        else
            cells_[{cell(p.x), cell(p.y)}].push_back({p, r});
    }

  private:
    static int cell(float v) { return static_cast<int>(std::floor(v / 40.0f)); }
    std::map<std::pair<int, int>, std::vector<std::pair<vec2, float>>> cells_;
    std::vector<std::pair<vec2, float>> big_;
};

// One kind of scattered thing and how it is spread. count is a target and not a promise, since
// placing stops after six attempts per wanted piece.
struct Rule {
    Kind kind;
    int count;
    float nearest, farthest;  // metres beyond the wall
    float radius;             // footprint at scale 1
    float minScale, maxScale;
};

// The 32-bit FNV-1a hash of the name, so a track gets the same seed, and with it the same scenery,
// on each run.
std::uint32_t nameSeed(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The sample's right direction without its banking, so that offsets are measured in level metres.
// A right vector that points straight up or down falls back to +x.
vec3 flatRight(const TrackSample& s) {
    vec3 r(s.right.x, 0, s.right.z);
    return glm::length(r) > 1e-5f ? glm::normalize(r) : vec3(1, 0, 0);
}
// Degrees about the vertical: 0 looks along +z and 90 along +x, matching the local +z that the
// models use as their front.
float headingDeg(vec3 dir) {
    return std::atan2(dir.x, dir.z) * 57.29578f;
}

// How much the road turns over 24 m at a sample, radians.
float turnAt(const TrackGeometry& g, int i) {
    const int n = static_cast<int>(g.samples.size());
    // Samples per 12 m at the average spacing, at least one: 4 m spacing gives 3, so headings
    // three samples behind and three ahead are compared.
    const int reach = std::max(1, static_cast<int>(12.0f / std::max(0.5f, g.length / n)));
    auto h = [&](int k) {
        const vec3& f = g.samples[((k % n) + n) % n].forward;
        return std::atan2(f.x, f.z);
    };
    // Wraps the difference across the half turn: headings of -3.1 and 3.1 differ by 6.2 in
    // numbers, but the road has turned by just 0.08. Positive means the heading grows from -reach
    // to +reach.
    return std::remainder(h(i + reach) - h(i - reach), 6.2831853f);
}

// The order of the list is the order of placing: large footprints come early, while there is still
// room for them, and small ones fill the gaps. A world without a list of its own gets the last
// one.
std::vector<Rule> rulesFor(const WorldLook& look) {
    const std::string& w = look.world;
    if (w == "Desert")
        return {{Kind::Mesa, 14, 160, 420, 30, 0.8f, 1.6f},    {Kind::House, 8, 40, 200, 7, 0.9f, 1.2f},
                {Kind::Cactus, 240, 5, 160, 1.2f, 0.7f, 1.5f}, {Kind::Rock, 200, 4, 220, 1.4f, 0.5f, 3.0f},
                {Kind::Bush, 160, 3, 120, 1.0f, 0.6f, 1.3f},   {Kind::Palm, 24, 20, 120, 1.5f, 0.9f, 1.3f}};
    if (w == "Airport")
        return {{Kind::Hangar, 8, 50, 220, 26, 1.0f, 1.0f},  {Kind::Tower, 2, 70, 200, 9, 1.0f, 1.0f},
                {Kind::Plane, 10, 40, 220, 17, 0.8f, 1.1f},  {Kind::Warehouse, 10, 40, 260, 18, 0.9f, 1.2f},
                {Kind::Cone, 90, 0.8f, 5, 0.4f, 1.0f, 1.0f}, {Kind::Tree, 50, 30, 200, 2.0f, 0.8f, 1.3f},
                {Kind::Bush, 60, 5, 80, 1.0f, 0.7f, 1.2f}};
    if (w == "Canal")
        return {{Kind::Tower, 30, 60, 260, 9, 0.8f, 1.4f},
                {Kind::House, 90, 10, 140, 7, 0.9f, 1.3f},
                {Kind::Warehouse, 12, 40, 260, 18, 0.9f, 1.2f},
                {Kind::Tree, 120, 4, 80, 2.0f, 0.8f, 1.3f},
                {Kind::Bush, 60, 3, 40, 1.0f, 0.7f, 1.2f}};
    if (w == "Lake Shore")
        return {{Kind::House, 14, 30, 200, 7, 0.8f, 1.1f},
                {Kind::Pine, 380, 5, 260, 2.2f, 0.7f, 1.6f},
                {Kind::Tree, 140, 5, 160, 2.0f, 0.8f, 1.4f},
                {Kind::Rock, 110, 3, 180, 1.4f, 0.5f, 2.2f},
                {Kind::Bush, 120, 3, 60, 1.0f, 0.6f, 1.3f}};
    return {{Kind::House, 12, 60, 240, 7, 0.9f, 1.2f},
            {Kind::Tree, 300, 6, 180, 2.0f, 0.8f, 1.6f},
            {Kind::Pine, 180, 10, 240, 2.2f, 0.8f, 1.5f},
            {Kind::Bush, 160, 3, 50, 1.0f, 0.6f, 1.3f},
            {Kind::Rock, 40, 6, 120, 1.4f, 0.5f, 1.8f}};
}

}  // namespace

// Returns 0 on dry land and 1 in full water, with a smooth ramp at the shore. The planner uses it
// to keep things off the water and the mesh uses it as transparency.
float WaterArea::depthAt(float x, float z) const {
    switch (shape) {
        case Shape::Lake: {
            // an ellipse with a wavy shore
            vec2 p = (vec2(x, z) - center) / radii;
            float r = glm::length(p);
            float a = std::atan2(p.y, p.x);
            // The multiples 5 and 11 are whole numbers, so the wavy shore closes without a step
            // where the angle jumps from pi to -pi. The edge stays between 0.9 and 1.1.
            float edge = 1.0f + 0.06f * std::sin(a * 5 + 1.3f) + 0.04f * std::sin(a * 11 + 0.4f);
            return smooth(edge, edge - 0.08f, r);
        }
        case Shape::Canal: {
            vec2 p = vec2(x, z) - center;
            // The distance from the centre line, as a cross product with the axis; axis must have
            // length 1. There is no end along the axis, so the canal runs on until the mesh is cut
            // off. With radii.x = 11, the depth is full up to 10 m and zero from 11 m.
            float across = std::abs(p.x * axis.y - p.y * axis.x);
            return smooth(radii.x, radii.x - 1.0f, across);
        }
        default:
            return 0;
    }
}

std::vector<float> clearancesFromRoad(const TrackData& data, const TrackGeometry& g,
                                      const std::vector<vec2>& points) {
    // The answers come back in the order of the points and stop at 60 m, so 60 means that or more.
    RoadIndex road(data, g);
    std::vector<float> out;
    out.reserve(points.size());
    for (vec2 p : points) out.push_back(road.clearance(p.x, p.y, 60.0f));
    return out;
}

TrackSceneryPlan planScenery(const TrackData& d, const TrackGeometry& g, const WorldLook& look,
                             float groundY) {
    TrackSceneryPlan plan;
    if (g.samples.empty()) return plan;
    RoadIndex road(d, g);
    Occupancy taken;
    // One stream feeds the scattered things and the boats, so adding, removing or reordering a
    // draw moves what is placed after it.
    std::mt19937 rng(nameSeed(d.name));
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    const int n = static_cast<int>(g.samples.size());
    vec3 mn(1e9f), mx(-1e9f);
    for (auto& s : g.samples) {
        mn = glm::min(mn, s.center);
        mx = glm::max(mx, s.center);
    }
    plan.groundY = groundY;
    plan.roadMin = mn;
    plan.roadMax = mx;
    // Records the item and claims its footprint. Pillars, parapets and fences are pushed into the
    // plan directly instead, so they do not keep later things away.
    auto add = [&](Kind k, vec3 p, float yaw, float scale, float radius, float length = 0) {
        plan.items.push_back({k, p, yaw, scale, radius, length});
        taken.add(vec2(p.x, p.z), radius);
    };
    auto outer = [&](const TrackSample& s) { return s.halfWidth + d.shoulder + WallThickness; };
    // near things stand on the ground next to the wall: only where the road is down there too
    auto flatAt = [&](const TrackSample& s) { return s.center.y - groundY < 1.3f; };

    // water first: everything else keeps off it
    if (look.world == "Lake Shore") {
        WaterArea& w = plan.water;
        w.shape = WaterArea::Shape::Lake;
        w.level = groundY + 0.06f;
        // A road 400 m wide in x gives a half width of 260 m; below about 338 m the minimum of 220
        // takes over.
        w.radii = vec2(std::max(220.0f, (mx.x - mn.x) * 0.65f), 170.0f);
        w.center = vec2((mn.x + mx.x) / 2, mn.z - 40);
        // move it off the road until the whole shore is 25 m clear of the walls
        for (int tries = 0; tries < 60; ++tries) {
            bool clear = true;
            for (int i = 0; i < n && clear; i += 2) {
                const auto& s = g.samples[i];
                vec3 off = flatRight(s) * (outer(s) + 25.0f);
                clear = w.depthAt(s.center.x + off.x, s.center.z + off.z) <= 0 &&
                        w.depthAt(s.center.x - off.x, s.center.z - off.z) <= 0 &&
                        w.depthAt(s.center.x, s.center.z) <= 0;
            }
            if (clear) break;
            w.center.y -= 10;
        }
    } else if (look.world == "Canal") {
        WaterArea& w = plan.water;
        w.shape = WaterArea::Shape::Canal;
        w.level = groundY + 0.06f;
        w.radii = vec2(11, 0);
        // across the track's short way through its middle, so the road bridges it
        w.center = vec2((mn.x + mx.x) / 2, (mn.z + mx.z) / 2);
        // The canal runs along the shorter extent: a track of 500 m in x and 300 m in z gets the
        // axis (0, 1), so it crosses the 500 m side.
        w.axis = (mx.x - mn.x) > (mx.z - mn.z) ? vec2(0, 1) : vec2(1, 0);
        // shifted along the road's long way to where the road crosses it least often at an angle
        float best = 1e9f;
        vec2 bestC = w.center;
        // Swapping the components gives the perpendicular because the axis is one of the two
        // positive world axes; a slanted axis would need a real rotation.
        vec2 across(w.axis.y, w.axis.x);
        // Tries 13 positions from -30 to +30 percent of the long extent, so 25 m apart on a 500 m
        // track. The limit is 0.31 so that rounding in the sum does not lose the last one.
        for (float f = -0.3f; f <= 0.31f; f += 0.05f) {
            WaterArea t = w;
            t.center = w.center + across * (f * glm::dot(vec2(mx.x - mn.x, mx.z - mn.z), across));
            float wet = 0;
            for (auto& s : g.samples) wet += t.depthAt(s.center.x, s.center.z) > 0 ? 1.0f : 0.0f;
            // A position that meets no road is passed over, since it would leave the canal without
            // a bridge. If none of them meets the road, the canal stays in the middle.
            if (wet > 0 && wet < best) {
                best = wet;
                bestC = t.center;
            }
        }
        w.center = bestC;
    }
    const WaterArea& water = plan.water;
    auto dry = [&](vec3 p, float r) {
        if (water.shape == WaterArea::Shape::None) return true;
        // The centre and four points at the radius stand in for the whole footprint.
        for (vec2 o : {vec2(0), vec2(r, 0), vec2(-r, 0), vec2(0, r), vec2(0, -r)})
            if (water.depthAt(p.x + o.x, p.z + o.y) > 0) return false;
        return true;
    };

    // raised road stands on pillars; over water its sides are stone
    for (int i = 0; i < n; i += 5) {
        const auto& s = g.samples[i];
        const float h = s.center.y - groundY;
        if (h < 2.2f) continue;
        for (float side : {-1.0f, 1.0f}) {
            vec3 p = s.center + flatRight(s) * side * (s.halfWidth * 0.7f);
            // Samples within 30 m along the road are ignored, because the pillar stands under its
            // own road and would otherwise count as blocked there.
            if (road.clearance(p.x, p.z, 10, s.distance) < 1.0f) continue;  // another road passes under
            plan.items.push_back(
                {Kind::Pillar, vec3(p.x, groundY, p.z), headingDeg(s.forward), 1, 1, h - 0.7f});
        }
    }
    if (water.shape == WaterArea::Shape::Canal) {
        // A sample counts when it is over water itself or when the point 12 m ahead is, so the
        // stone sides begin on the bank before the water.
        for (int i = 0; i < n; i += 2) {
            const auto& s = g.samples[i];
            if (water.depthAt(s.center.x, s.center.z) <= 0 &&
                water.depthAt(s.center.x + s.forward.x * 12, s.center.z + s.forward.z * 12) <= 0)
                continue;
            for (float side : {-1.0f, 1.0f}) {
                vec3 p = s.center + flatRight(s) * side * (s.halfWidth + d.shoulder + 0.6f);
                // Samples are taken two at a time, so a length of 2.2 spacings overlaps the next
                // piece a little and leaves no gap on a bend.
                plan.items.push_back({Kind::Parapet, vec3(p.x, s.center.y, p.z), headingDeg(s.forward), 1, 1,
                                      d.sampleSpacing * 2.2f});
            }
        }
    }

    // the start: grandstands either side, then two more along the longest straights
    auto grandstandAt = [&](int i, float side) {
        const auto& s = g.samples[(i % n + n) % n];
        if (!flatAt(s)) return;
        vec3 r = flatRight(s) * side;
        // The stand's front board reaches 5.4 m from its middle, so 9.5 m leaves about 4 m between
        // it and the wall for the fence.
        float off = outer(s) + 9.5f;
        vec3 p = s.center + r * off;
        // the stand is 30 m long: its ends must clear a bend as well as its middle
        vec3 along = glm::normalize(vec3(s.forward.x, 0, s.forward.z)) * 15.0f;
        for (vec3 q : {p, p + along, p - along})
            if (road.clearance(q.x, q.z, 30) < 6.5f) return;
        if (!dry(p, 17) || !taken.free(vec2(p.x, p.z), 15)) return;
        // The stand's front is local +z, so it is turned to look back along -r at the road.
        add(Kind::Grandstand, vec3(p.x, groundY, p.z), headingDeg(-r), 1, 15);
    };
    const int startIdx = static_cast<int>(g.indexAt(d.grid.empty() ? 0 : d.grid[0].at));
    // Samples in 12 m, at least one, so the stands at the start are 12 m and 48 m past the first
    // grid slot whatever the spacing.
    const int stride = std::max(1, static_cast<int>(12.0f / d.sampleSpacing));
    grandstandAt(startIdx + stride, -1);
    grandstandAt(startIdx + stride, 1);
    grandstandAt(startIdx + 4 * stride, -1);
    grandstandAt(startIdx + 4 * stride, 1);
    {
        // straights: the longest runs with little turning, a stand in the middle of each
        std::vector<std::pair<int, int>> runs;  // length, middle
        int runStart = -1;
        // Runs one step past the last sample, where straight is false, so that a run still open at
        // the end is recorded too.
        for (int i = 0; i <= n; ++i) {
            bool straight = i < n && std::abs(turnAt(g, i)) < 0.05f;
            if (straight && runStart < 0) runStart = i;
            if (!straight && runStart >= 0) {
                runs.push_back({i - runStart, (runStart + i) / 2});
                runStart = -1;
            }
        }
        // Sorting through reverse iterators puts the longest run first.
        std::sort(runs.rbegin(), runs.rend());
        // The three longest runs are tried, on alternating sides: left, right, left in terms of
        // the sample's right vector.
        for (std::size_t k = 0; k < runs.size() && k < 3; ++k)
            grandstandAt(runs[k].second, k % 2 ? 1.0f : -1.0f);
    }

    // along the walls: fences, lamp posts, boards and the stacks of tyres at the corners
    const bool lamps = look.world != "Desert" && look.world != "Lake Shore";
    // Samples per 6 m, rounded down and at least one; a spacing of 4 m gives one section per
    // sample. The section's length below uses the same number, so the rails meet.
    const int fenceEvery = std::max(1, static_cast<int>(6.0f / d.sampleSpacing));
    for (int i = 0; i < n; i += fenceEvery) {
        const auto& s = g.samples[i];
        if (!flatAt(s)) continue;
        for (float side : {-1.0f, 1.0f}) {
            vec3 p = s.center + flatRight(s) * side * (outer(s) + 2.2f);
            // clearance already takes off half a spacing, so at 2 m spacing a fence 2.2 m from the
            // wall reads 1.2 m at most. Raising the limit or the spacing can therefore remove
            // whole runs of fence.
            if (road.clearance(p.x, p.z, 5) < 0.6f || !dry(p, 1) || !taken.free(vec2(p.x, p.z), 0.6f))
                continue;
            // fences hold the line; the stands and the things placed so far break it
            plan.items.push_back({Kind::Fence, vec3(p.x, groundY, p.z), headingDeg(s.forward), 1, 0.5f,
                                  d.sampleSpacing * fenceEvery});
        }
    }
    const int lampEvery = std::max(1, static_cast<int>(42.0f / d.sampleSpacing));
    for (int i = 0; lamps && i < n; i += lampEvery) {
        const auto& s = g.samples[i];
        if (!flatAt(s)) continue;
        // Dividing by the step numbers the posts 0, 1, 2, so they alternate between the two sides.
        float side = (i / lampEvery) % 2 ? 1.0f : -1.0f;
        vec3 r = flatRight(s) * side;
        vec3 p = s.center + r * (outer(s) + 3.6f);
        if (road.clearance(p.x, p.z, 5) < 1.8f || !dry(p, 1) || !taken.free(vec2(p.x, p.z), 0.8f)) continue;
        add(Kind::LampPost, vec3(p.x, groundY, p.z), headingDeg(-r), 1, 0.8f);
    }
    const int boardEvery = std::max(1, static_cast<int>(110.0f / d.sampleSpacing));
    // Starts half a step in, which keeps the first board away from sample 0. The world test in the
    // condition switches the whole loop off for Lake Shore.
    for (int i = boardEvery / 2; look.world != "Lake Shore" && i < n; i += boardEvery) {
        const auto& s = g.samples[i];
        if (!flatAt(s)) continue;
        // on the outside of a bend, where the driver looks
        float t = turnAt(g, i);
        // A positive turn bends towards the sample's right vector, so the outside is the side
        // against it.
        float side = t > 0 ? -1.0f : 1.0f;
        vec3 r = flatRight(s) * side;
        vec3 p = s.center + r * (outer(s) + 6.0f);
        if (road.clearance(p.x, p.z, 10) < 3.5f || !dry(p, 4) || !taken.free(vec2(p.x, p.z), 4)) continue;
        add(Kind::Billboard, vec3(p.x, groundY, p.z), headingDeg(-r), 1, 4);
    }
    for (int i = 0; (look.world == "Race Park" || look.world == "Desert") && i < n; i += stride * 2) {
        const auto& s = g.samples[i];
        float t = turnAt(g, i);
        // 0.3 radians over about 24 m is a bend of roughly 80 m radius; gentler ones get no tyres.
        if (std::abs(t) < 0.3f || !flatAt(s)) continue;
        vec3 r = flatRight(s) * (t > 0 ? -1.0f : 1.0f);
        vec3 p = s.center + r * (outer(s) + 3.0f);
        // No test for water is needed, because the two worlds with tyre stacks have none.
        if (road.clearance(p.x, p.z, 5) < 1.0f || !taken.free(vec2(p.x, p.z), 1.0f)) continue;
        add(Kind::TyreStack, vec3(p.x, groundY, p.z), headingDeg(s.forward), 1, 1.0f);
    }

    // the world's own things, biggest first, scattered beside the road
    for (const Rule& rule : rulesFor(look)) {
        int placed = 0;
        // Crowded ground can turn down many spots, so six attempts per wanted piece bound the work
        // and the count may fall short.
        for (int attempt = 0; attempt < rule.count * 6 && placed < rule.count; ++attempt) {
            int i = std::uniform_int_distribution<int>(0, n - 1)(rng);
            const auto& s = g.samples[i];
            float side = uniform(0, 1) < 0.5f ? -1.0f : 1.0f;
            float scale = uniform(rule.minScale, rule.maxScale);
            float radius = rule.radius * scale;
            // nearer is likelier: the driver sees the near band
            float f = uniform(0, 1);
            // Squaring f crowds things towards the road: with a band from 6 to 180 m, f = 0.5
            // lands at 49.5 m rather than at 93. The radius is added so that the band is measured
            // to the footprint's edge and not to its middle.
            float off = outer(s) + radius + rule.nearest + (rule.farthest - rule.nearest) * f * f;
            vec3 r = flatRight(s) * side;
            vec3 p = s.center + r * off + s.forward * uniform(-d.sampleSpacing, d.sampleSpacing);
            // Things allowed within 10 m of the wall need the road at ground level beside them;
            // farther ones may stand below a raised road.
            if (rule.nearest < 10 && !flatAt(s)) continue;
            // The search reaches half a metre past the limit that is tested, which is enough to
            // tell and keeps the search small. It also catches other stretches of the road than
            // the one the spot was measured from.
            if (road.clearance(p.x, p.z, radius + 1) < radius + 0.5f) continue;
            if (!dry(p, radius) || !taken.free(vec2(p.x, p.z), radius)) continue;
            // clumps: trees grow where the noise says, big buildings face the road
            float yaw = (rule.radius > 5) ? headingDeg(-r) : uniform(0, 360);
            // Kinds with a base radius over 5 were turned to face the road above; smaller ones
            // take one more random number for their yaw, drawn just when a spot is accepted.
            add(rule.kind, vec3(p.x, groundY, p.z), yaw, scale, radius);
            ++placed;
        }
    }

    // on the water: boats; over a canal: footbridges
    if (water.shape != WaterArea::Shape::None) {
        int boats = 0;
        for (int attempt = 0; attempt < 400 && boats < 16; ++attempt) {
            vec2 p;
            if (water.shape == WaterArea::Shape::Lake) {
                // The square root spreads the boats evenly over the area; a plain uniform radius
                // would crowd them in the middle. The limit 0.8 keeps them within 0.89 of the
                // shore's radius.
                float a = uniform(0, 6.2831853f), r = std::sqrt(uniform(0.0f, 0.8f));
                p = water.center + vec2(std::cos(a), std::sin(a)) * water.radii * r;
            } else {
                p = water.center + water.axis * uniform(-600, 600) +
                    vec2(water.axis.y, -water.axis.x) * uniform(-5.0f, 5.0f);
            }
            // Full depth is asked for at the middle and 5 m to both sides in x, so the hull does
            // not lie over the sloping edge.
            if (water.depthAt(p.x, p.y) < 0.99f || water.depthAt(p.x + 5, p.y) < 0.99f ||
                water.depthAt(p.x - 5, p.y) < 0.99f || !taken.free(p, 6))
                continue;
            if (road.clearance(p.x, p.y, 12) < 8) continue;
            // On a canal the boats lie along it, pointing either way; on a lake they point
            // anywhere.
            float yaw =
                water.shape == WaterArea::Shape::Canal
                    ? headingDeg(vec3(water.axis.x, 0, water.axis.y)) + (uniform(0, 1) < 0.5f ? 0 : 180)
                    : uniform(0, 360);
            add(Kind::Boat, vec3(p.x, water.level, p.y), yaw, uniform(0.8f, 1.3f), 6);
            ++boats;
        }
        // Thirteen candidates, 90 m apart from -540 to 540 m, kept at least 20 m clear of the
        // road's walls.
        for (int k = -6; water.shape == WaterArea::Shape::Canal && k <= 6; ++k) {
            vec2 p = water.center + water.axis * (k * 90.0f);
            if (road.clearance(p.x, p.y, 30) < 20 || !taken.free(p, 10)) continue;
            // The heading is perpendicular to the axis, because the model's deck runs along its
            // local z. A canal 22 m wide gets a 26 m bridge, which puts both abutments on the
            // banks.
            add(Kind::Footbridge, vec3(p.x, water.level, p.y),
                headingDeg(vec3(water.axis.y, 0, -water.axis.x)), 1, 10, water.radii.x * 2 + 4);
        }
    }
    return plan;
}

// --- meshes ---

namespace {

vec4 rgb(float r, float g, float b) {
    return {r, g, b, 1};
}

// Appends the triangles of one item after another to a single mesh. Sizes and tints are drawn
// while the model is written, so changing how many numbers a model takes also changes the things
// that follow it in the same square. The look and the stream are held by reference and must
// outlive the maker.
class ModelMaker {
  public:
    // `rng`: the variations (sizes, tints) drawn per thing, shared by the layers of a square
    ModelMaker(engine::Mesh& m, const WorldLook& look, std::mt19937& rng) : b_(m), look_(look), rng_(rng) {}

    // `origin`: where the mesh's object stands
    void make(const SceneryItem& it, const vec3& origin) {
        // Position, yaw and scale are set once here, so the models below are written in their own
        // metres around a point on the ground, with +z as the front.
        b_.frame(it.position - origin, it.yaw, it.scale);
        switch (it.kind) {
            case Kind::Tree:
                tree();
                break;
            case Kind::Pine:
                pine();
                break;
            case Kind::Palm:
                palm();
                break;
            case Kind::Bush:
                bush();
                break;
            case Kind::Rock:
                rock();
                break;
            case Kind::Cactus:
                cactus();
                break;
            case Kind::Mesa:
                mesa();
                break;
            case Kind::House:
                house();
                break;
            case Kind::Tower:
                tower();
                break;
            case Kind::Warehouse:
                warehouse();
                break;
            case Kind::Grandstand:
                grandstand();
                break;
            case Kind::Fence:
                fence(it.length);
                break;
            case Kind::LampPost:
                lampPost();
                break;
            case Kind::Billboard:
                billboard();
                break;
            case Kind::Cone:
                cone();
                break;
            case Kind::TyreStack:
                tyres();
                break;
            case Kind::Hangar:
                hangar();
                break;
            case Kind::Plane:
                plane();
                break;
            case Kind::Boat:
                boat();
                break;
            case Kind::Pillar:
                b_.box(vec3(0), vec3(1.4f, it.length, 1.4f), rgb(0.62f, 0.62f, 0.6f));
                break;
            case Kind::Parapet:
                // From 2.5 m below the road to 1.1 m above it, so the piece serves both as the
                // bridge's side and as a rail.
                b_.box(vec3(0, -2.5f, 0), vec3(1.2f, 3.6f, it.length), rgb(0.55f, 0.5f, 0.45f));
                break;
            case Kind::Footbridge:
                footbridge(it.length);
                break;
        }
    }

  private:
    kit::Builder b_;
    const WorldLook& look_;
    std::mt19937& rng_;
    float u(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    vec4 vary(vec4 c, float amount = 0.12f) {
        // One factor scales the three channels together to vary the brightness; small shifts of
        // red and green then vary the hue. The clamp keeps the result a valid colour.
        float k = u(1 - amount, 1 + amount);
        return vec4(glm::clamp(vec3(c) * k + vec3(u(-0.03f, 0.03f), u(-0.03f, 0.03f), 0), vec3(0), vec3(1)),
                    1);
    }
    vec4 leaves() {
        if (look_.world == "Desert") return vary(rgb(0.45f, 0.5f, 0.22f));
        if (look_.world == "Lake Shore") return vary(rgb(0.22f, 0.45f, 0.18f));
        return vary(rgb(0.3f, 0.55f, 0.17f));
    }
    const vec4 bark = rgb(0.38f, 0.26f, 0.16f);

    void tree() {
        // the trunk's top and the lower crown's are hidden inside the crown: left open
        b_.cone(vec3(0), 0.3f, 0.2f, 2.4f, 5, bark, kit::Grain, false);
        vec4 c = leaves();
        // h stretches the crown and not the trunk. The upper cone starts at 1.6 + 1.5h, just where
        // the lower one ends, so the halves meet at radius 2.2.
        float h = u(0.9f, 1.3f);
        b_.cone(vec3(0, 1.6f, 0), 1.1f, 2.2f, 1.5f * h, 7, c, kit::Leaves, false);
        b_.cone(vec3(0, 1.6f + 1.5f * h, 0), 2.2f, 0.0f, 2.4f * h, 7, c * vec4(1.08f, 1.08f, 1.08f, 1),
                kit::Leaves);
    }
    void pine() {
        b_.cone(vec3(0), 0.28f, 0.18f, 1.8f, 5, bark, kit::Grain, false);
        vec4 c = vary(rgb(0.14f, 0.34f, 0.16f));
        float h = u(0.9f, 1.4f);
        // The three tiers overlap so that no trunk shows between them: with h = 1 they span 1.2 to
        // 4.4, 2.8 to 5.6 and 4.2 to 6.4 m, each lighter than the one below.
        b_.cone(vec3(0, 1.2f, 0), 2.4f, 0.0f, 3.2f * h, 7, c, kit::Leaves);
        b_.cone(vec3(0, 1.2f + 1.6f * h, 0), 1.9f, 0.0f, 2.8f * h, 7, c * vec4(1.1f, 1.1f, 1.1f, 1),
                kit::Leaves);
        b_.cone(vec3(0, 1.2f + 3.0f * h, 0), 1.3f, 0.0f, 2.2f * h, 6, c * vec4(1.2f, 1.2f, 1.2f, 1),
                kit::Leaves);
    }
    void palm() {
        b_.cone(vec3(0), 0.3f, 0.18f, 7.0f, 6, rgb(0.55f, 0.42f, 0.28f), kit::Grain, false);
        vec4 c = vary(rgb(0.25f, 0.5f, 0.18f));
        // Six leaves, 60 degrees apart, rise half a metre to their widest point and then droop to
        // 1.4 m below the trunk's top.
        for (int k = 0; k < 6; ++k) {
            float a = 6.2831853f * k / 6 + 0.3f;
            vec3 d(std::sin(a), 0, std::cos(a)), side(std::cos(a), 0, -std::sin(a));
            vec3 top(0, 7.0f, 0), mid = top + d * 2.2f + vec3(0, 0.5f, 0),
                                  tip = top + d * 4.2f - vec3(0, 1.4f, 0);
            // Each triangle is written twice with opposite winding, since a flat leaf is seen from
            // above and from below.
            b_.tri(top - side * 0.1f, mid + side * 0.7f, mid - side * 0.7f, c, kit::Leaves);
            b_.tri(top - side * 0.1f, mid - side * 0.7f, mid + side * 0.7f, c, kit::Leaves);
            b_.tri(mid - side * 0.7f, mid + side * 0.7f, tip, c, kit::Leaves);
            b_.tri(mid + side * 0.7f, mid - side * 0.7f, tip, c, kit::Leaves);
        }
    }
    void bush() {
        vec4 c = leaves() * vec4(0.9f, 0.9f, 0.9f, 1);
        b_.cone(vec3(0), 0.7f, 1.1f, 0.6f, 6, c, kit::Leaves, false);
        b_.cone(vec3(0, 0.6f, 0), 1.1f, 0.0f, 0.7f, 6, c * vec4(1.1f, 1.1f, 1.1f, 1), kit::Leaves);
    }
    void rock() {
        vec4 c = look_.world == "Desert" ? vary(rgb(0.66f, 0.46f, 0.32f)) : vary(rgb(0.5f, 0.5f, 0.48f));
        // Starts 10 cm below the ground, so no gap shows under the edge.
        b_.cone(vec3(0, -0.1f, 0), 1.3f, 0.9f, 0.8f, 5, c, kit::Grain, false);
        b_.cone(vec3(0, 0.7f, 0), 0.9f, 0.2f, 0.5f, 5, c * vec4(1.08f, 1.08f, 1.08f, 1));
    }
    void cactus() {
        vec4 c = vary(rgb(0.26f, 0.5f, 0.24f));
        float h = u(2.4f, 4.2f);
        b_.cone(vec3(0), 0.32f, 0.28f, h, 7, c, kit::Leaves);
        b_.box(vec3(0.5f, h * 0.4f, 0), vec3(0.8f, 0.4f, 0.4f), c, kit::Leaves);
        b_.box(vec3(0.75f, h * 0.4f, 0), vec3(0.4f, h * 0.35f, 0.4f), c, kit::Leaves);
        // About six cacti in ten get a second arm. Both arms are placed as fractions of h, so they
        // stay in proportion on a short or tall trunk.
        if (u(0, 1) < 0.6f) {
            b_.box(vec3(-0.5f, h * 0.55f, 0), vec3(0.8f, 0.4f, 0.4f), c, kit::Leaves);
            b_.box(vec3(-0.75f, h * 0.55f, 0), vec3(0.4f, h * 0.3f, 0.4f), c, kit::Leaves);
        }
    }
    void mesa() {
        vec4 c = vary(rgb(0.72f, 0.46f, 0.3f), 0.08f);
        float h = u(18, 32);
        // The base radius of 30 is the footprint in the Desert rule; changing one without the
        // other would let things stand in the slope.
        b_.cone(vec3(0), 30, 24, h * 0.5f, 7, c, kit::Grain, false);
        b_.cone(vec3(0, h * 0.5f, 0), 24, 20, h * 0.5f, 7, c * vec4(1.1f, 1.05f, 1.0f, 1));
    }
    void house() {
        vec4 wall;
        if (look_.world == "Desert")
            wall = vary(rgb(0.85f, 0.7f, 0.52f));
        else if (look_.world == "Canal")
            wall = vary(u(0, 1) < 0.5f ? rgb(0.75f, 0.42f, 0.32f) : rgb(0.88f, 0.8f, 0.65f));
        else
            wall = vary(u(0, 1) < 0.5f ? rgb(0.95f, 0.92f, 0.85f) : rgb(0.82f, 0.72f, 0.55f));
        // The bounds of the height depend on the world, yet one number is drawn either way.
        float w = u(8, 12), dep = u(7, 10), h = look_.world == "Canal" ? u(8, 14) : u(4.5f, 7);
        b_.tiledBox(vec3(0), vec3(w, h, dep), wall, kit::Windows, 3.6f);
        if (look_.world == "Desert") return;  // flat roofs
        vec4 roof = vary(u(0, 1) < 0.6f ? rgb(0.62f, 0.24f, 0.18f) : rgb(0.3f, 0.3f, 0.34f));
        float rh = 2.8f;
        // The eaves stand out 0.3 m beyond the walls, and the ridge r0 to r1 runs along x, 2.8 m
        // higher. The two triangles at the end close the gables in the wall's colour.
        vec3 a(-w / 2 - 0.3f, h, -dep / 2 - 0.3f), bb(w / 2 + 0.3f, h, -dep / 2 - 0.3f),
            c(w / 2 + 0.3f, h, dep / 2 + 0.3f), d(-w / 2 - 0.3f, h, dep / 2 + 0.3f);
        vec3 r0(-w / 2 - 0.3f, h + rh, 0), r1(w / 2 + 0.3f, h + rh, 0);
        b_.quad(d, c, r1, r0, roof, kit::Grain);   // towards +z
        b_.quad(bb, a, r0, r1, roof, kit::Grain);  // towards -z
        b_.tri(c, bb, r1, wall);
        b_.tri(a, d, r0, wall);
    }
    void tower() {
        if (look_.world == "Airport") {  // the control tower
            // The parts are stacked: the shaft ends at 24, the glazed cab at 28.5 and its roof at
            // 30, where the mast begins. Changing one height means moving those above it.
            b_.cone(vec3(0), 3.2f, 2.4f, 24, 8, rgb(0.85f, 0.85f, 0.82f), kit::Grain, false);
            b_.cone(vec3(0, 24, 0), 4.5f, 5.5f, 4.5f, 8, rgb(0.25f, 0.38f, 0.5f), kit::Windows);
            b_.cone(vec3(0, 28.5f, 0), 5.6f, 1.0f, 1.5f, 8, rgb(0.4f, 0.4f, 0.42f));
            b_.box(vec3(0, 30, 0), vec3(0.3f, 4, 0.3f), rgb(0.9f, 0.2f, 0.1f));
            return;
        }
        vec4 c = vary(u(0, 1) < 0.5f ? rgb(0.7f, 0.72f, 0.76f) : rgb(0.78f, 0.68f, 0.58f));
        float h = u(18, 42);
        b_.tiledBox(vec3(0), vec3(14, h, 14), c, kit::Windows, 4.2f);
        b_.box(vec3(2, h, -1), vec3(4, 2.5f, 4), rgb(0.5f, 0.5f, 0.5f));
    }
    void warehouse() {
        vec4 c = vary(u(0, 1) < 0.5f ? rgb(0.6f, 0.66f, 0.72f) : rgb(0.75f, 0.72f, 0.66f));
        b_.box(vec3(0), vec3(32, 9, 20), c, kit::Corrugated);
        // The door is a thin box that stands 7 cm out of the wall's face at z = 10, so the two do
        // not flicker.
        b_.box(vec3(0, 0, 10.02f), vec3(8, 6, 0.1f), rgb(0.35f, 0.38f, 0.42f), kit::Corrugated);
    }
    void grandstand() {
        // front at +z towards the road; seats rise away from it
        const float len = 30, dep = 10;
        const vec4 frame = rgb(0.55f, 0.57f, 0.6f);
        for (int k = 0; k < 3; ++k) {
            float x0 = -len / 2 + k * len / 3, x1 = x0 + len / 3;
            // The seats rise from 1.2 m at the front to 7 m at the back. Three quads of 10 m each
            // repeat the crowd picture instead of stretching it over 30 m.
            b_.quad(vec3(x0, 1.2f, dep / 2), vec3(x1, 1.2f, dep / 2), vec3(x1, 7, -dep / 2),
                    vec3(x0, 7, -dep / 2), vec4(1), kit::Crowd);
        }
        b_.box(vec3(0, 0, dep / 2 + 0.2f), vec3(len, 1.2f, 0.4f), vec4(1), kit::AdOne);
        b_.box(vec3(0, 0, -dep / 2 - 0.3f), vec3(len, 7.2f, 0.6f), frame);
        b_.box(vec3(-len / 2 - 0.3f, 0, 0), vec3(0.6f, 7.2f, dep + 1), frame);
        b_.box(vec3(len / 2 + 0.3f, 0, 0), vec3(0.6f, 7.2f, dep + 1), frame);
        for (float x : {-len / 2, 0.0f, len / 2}) b_.box(vec3(x, 7, -dep / 2), vec3(0.4f, 4, 0.4f), frame);
        // Rests on the posts, which end at 7 + 4 = 11 m, and covers z from -6 to 3.
        b_.box(vec3(0, 11, -dep / 2 + 3.5f), vec3(len + 2, 0.4f, 9), rgb(0.85f, 0.2f, 0.15f));
    }
    void fence(float length) {
        vec4 c = look_.world == "Lake Shore" ? rgb(0.9f, 0.88f, 0.82f)
                 : look_.world == "Desert"   ? rgb(0.5f, 0.36f, 0.22f)
                                             : rgb(0.62f, 0.64f, 0.66f);
        // A section has a post at its back end alone; the next section supplies the other, so
        // posts are not doubled.
        b_.box(vec3(0, 0, -length / 2), vec3(0.14f, 1.5f, 0.14f), c);
        // the rails run on into the next section's: no ends
        b_.rail(vec3(0, 0.55f, 0), vec3(0.08f, 0.1f, length), c);
        b_.rail(vec3(0, 1.25f, 0), vec3(0.08f, 0.1f, length), c);
    }
    void lampPost() {
        const vec4 metal = rgb(0.42f, 0.44f, 0.46f);
        b_.cone(vec3(0), 0.16f, 0.1f, 9, 5, metal);
        // The arm reaches 2.4 m towards +z, which the plan turns to the road, and carries the lamp
        // near its end.
        b_.box(vec3(0, 8.8f, 1.2f), vec3(0.14f, 0.14f, 2.4f), metal);
        b_.box(vec3(0, 8.55f, 2.3f), vec3(0.5f, 0.25f, 0.9f), rgb(1.0f, 0.95f, 0.75f), kit::Plain);
    }
    void billboard() {
        const vec4 post = rgb(0.35f, 0.36f, 0.38f);
        b_.box(vec3(-2.6f, 0, -0.2f), vec3(0.25f, 2.0f, 0.25f), post);
        b_.box(vec3(2.6f, 0, -0.2f), vec3(0.25f, 2.0f, 0.25f), post);
        b_.box(vec3(0, 1.8f, -0.3f), vec3(7.2f, 2.8f, 0.2f), post);
        // The board's front face is at -0.2, so the picture hangs 2 cm before it.
        b_.panel(vec3(0, 3.2f, -0.18f), 7, 2.6f, vec4(1), u(0, 1) < 0.5f ? kit::AdOne : kit::AdTwo);
    }
    void cone() {
        b_.cone(vec3(0), 0.28f, 0.04f, 0.75f, 6, rgb(1.0f, 0.45f, 0.05f), kit::Plain);
        b_.box(vec3(0), vec3(0.6f, 0.05f, 0.6f), rgb(0.9f, 0.4f, 0.05f), kit::Plain);
    }
    void tyres() {
        const vec4 black = rgb(0.12f, 0.12f, 0.13f), white = rgb(0.9f, 0.9f, 0.9f);
        for (int k = -1; k <= 1; ++k) {
            // only the top tyre's top shows
            b_.cone(vec3(0, 0, k * 0.75f), 0.36f, 0.36f, 0.3f, 8, black, kit::Grain, false);
            // The middle tyre of the middle stack is white and gives the row its marking.
            b_.cone(vec3(0, 0.3f, k * 0.75f), 0.36f, 0.36f, 0.3f, 8, k == 0 ? white : black, kit::Grain,
                    false);
            b_.cone(vec3(0, 0.6f, k * 0.75f), 0.36f, 0.36f, 0.3f, 8, black);
        }
    }
    void hangar() {
        const vec4 wall = vary(rgb(0.7f, 0.72f, 0.74f), 0.06f);
        const float w = 44, dep = 36, h = 12;
        b_.box(vec3(0), vec3(w, h, dep), wall, kit::Corrugated);
        // a low curved roof of four slopes, and the door towards the road
        const float steps[] = {0, 0.55f, 0.85f, 1.0f};
        for (int k = 0; k < 3; ++k) {
            float x0 = w / 2 * steps[k], x1 = w / 2 * steps[k + 1];
            float y0 = h + 5 * std::cos(steps[k] * 1.5707963f),
                  y1 = h + 5 * std::cos(steps[k + 1] * 1.5707963f);
            // Mirroring x reverses a quad's winding, so the corners are listed in the other order
            // for one side to keep the faces outward.
            for (float sgn : {-1.0f, 1.0f}) {
                vec3 a(sgn * x0, y0, -dep / 2), bb(sgn * x1, y1, -dep / 2), c(sgn * x1, y1, dep / 2),
                    d(sgn * x0, y0, dep / 2);
                if (sgn > 0)
                    b_.quad(d, c, bb, a, wall * vec4(0.85f, 0.85f, 0.88f, 1), kit::Corrugated);
                else
                    b_.quad(a, bb, c, d, wall * vec4(0.85f, 0.85f, 0.88f, 1), kit::Corrugated);
                // These points lie on the wall's top edge below the slope; the quads between them
                // and the roof close the curved gable at the front and the back.
                vec3 e0(sgn * x0, h, dep / 2), e1(sgn * x1, h, dep / 2);
                if (sgn > 0) {
                    b_.quad(e1, e0, d, c, wall, kit::Grain);
                    b_.quad(vec3(sgn * x0, h, -dep / 2), vec3(sgn * x1, h, -dep / 2), bb, a, wall,
                            kit::Grain);
                } else {
                    b_.quad(e0, e1, c, d, wall, kit::Grain);
                    b_.quad(vec3(sgn * x1, h, -dep / 2), vec3(sgn * x0, h, -dep / 2), a, bb, wall,
                            kit::Grain);
                }
            }
        }
        b_.panel(vec3(0, 5, dep / 2 + 0.05f), w * 0.8f, 10, rgb(0.5f, 0.56f, 0.62f), kit::Corrugated);
        b_.panel(vec3(0, 11, dep / 2 + 0.06f), w * 0.5f, 1.4f, vec4(1), kit::Stripes);
    }
    void plane() {
        const vec4 body = rgb(0.94f, 0.94f, 0.95f);
        vec4 tail = vary(u(0, 1) < 0.5f ? rgb(0.1f, 0.3f, 0.7f) : rgb(0.8f, 0.15f, 0.12f), 0.05f);
        b_.box(vec3(0, 2.2f, 0), vec3(3.4f, 3.4f, 26), body);
        b_.box(vec3(1.72f, 3.6f, 0), vec3(0.05f, 0.5f, 22), rgb(0.15f, 0.2f, 0.3f), kit::Plain);
        b_.box(vec3(-1.72f, 3.6f, 0), vec3(0.05f, 0.5f, 22), rgb(0.15f, 0.2f, 0.3f), kit::Plain);
        // the nose and the tail taper
        vec3 nf[4] = {vec3(-1.7f, 2.2f, 13), vec3(1.7f, 2.2f, 13), vec3(1.7f, 5.6f, 13),
                      vec3(-1.7f, 5.6f, 13)};
        vec3 tip(0, 3.4f, 17);
        // The corners match the fuselage's front edge, so the nose joins without a gap. Side 2
        // lies between the two upper corners and is darkened as the windscreen.
        for (int k = 0; k < 4; ++k)
            b_.tri(nf[k], nf[(k + 1) % 4], tip, k == 2 ? rgb(0.2f, 0.25f, 0.35f) : body);
        // The corners run the opposite way round from the nose's, because this end looks towards
        // -z.
        vec3 tf[4] = {vec3(1.7f, 2.2f, -13), vec3(-1.7f, 2.2f, -13), vec3(-1.7f, 5.6f, -13),
                      vec3(1.7f, 5.6f, -13)};
        vec3 tt(0, 5.0f, -19);
        for (int k = 0; k < 4; ++k) b_.tri(tf[k], tf[(k + 1) % 4], tt, body);
        b_.box(vec3(0, 3.0f, -1), vec3(30, 0.4f, 5), body);
        b_.box(vec3(0, 5.0f, -16.5f), vec3(11, 0.3f, 3), body);
        b_.box(vec3(0, 5.2f, -17), vec3(0.4f, 6, 3.5f), tail);
        for (float x : {-7.0f, 7.0f}) b_.cone(vec3(x, 1.4f, 1), 0.9f, 0.9f, 1.6f, 8, rgb(0.6f, 0.62f, 0.66f));
        // One leg under the nose and one under the wing, 2.2 m tall, which is the height of the
        // fuselage's underside.
        for (float z : {9.0f, -2.0f}) b_.box(vec3(0, 0, z), vec3(0.3f, 2.2f, 0.3f), rgb(0.2f, 0.2f, 0.2f));
    }
    void boat() {
        // The white hull takes one random number and the blue one several more, so the stream
        // continues differently after each.
        const vec4 hull = u(0, 1) < 0.5f ? rgb(0.95f, 0.95f, 0.95f) : vary(rgb(0.2f, 0.35f, 0.6f));
        // a hull pointed at +z
        vec3 p[6] = {vec3(-1.4f, -0.3f, -3),   vec3(1.4f, -0.3f, -3), vec3(1.6f, 0.9f, -3.2f),
                     vec3(-1.6f, 0.9f, -3.2f), vec3(0, -0.3f, 3.5f),  vec3(0, 1.1f, 4.2f)};
        // Origin height 0 is the water's level, so the hull reaches 0.3 m below it. No bottom is
        // drawn, as the water covers it.
        b_.quad(p[1], p[0], p[3], p[2], hull);             // stern
        b_.quad(p[0], p[4], p[5], p[3], hull);             // left side
        b_.quad(p[4], p[1], p[2], p[5], hull);             // right side
        b_.tri(p[3], p[5], p[2], rgb(0.6f, 0.45f, 0.3f));  // deck
        b_.box(vec3(0, 0.9f, -0.8f), vec3(1.8f, 1.1f, 2.2f), rgb(0.9f, 0.9f, 0.88f), kit::Windows);
        b_.box(vec3(0, 0.85f, 0), vec3(3.3f, 0.12f, 0.12f), rgb(0.8f, 0.2f, 0.1f));
    }
    void footbridge(float span) {
        const vec4 stone = rgb(0.6f, 0.55f, 0.5f);
        // the deck crosses along local z
        b_.box(vec3(0, 2.6f, 0), vec3(3.2f, 0.5f, span), stone);
        b_.box(vec3(1.5f, 3.1f, 0), vec3(0.2f, 0.9f, span), stone);
        b_.box(vec3(-1.5f, 3.1f, 0), vec3(0.2f, 0.9f, span), stone);
        // The abutments stand at the two ends and rise to 2.6 m, the underside of the deck.
        for (float z : {-span / 2, span / 2}) b_.box(vec3(0, 0, z), vec3(3.2f, 2.6f, 1.2f), stone);
    }
};

// Called once per track by buildScenery; the batches share the one material and differ in vertex
// colours and atlas cells alone.
std::shared_ptr<engine::Material> sceneryMaterial() {
    auto m = std::make_shared<engine::Material>("Scenery");
    m->setTexture("_MainTex", kit::atlasTexture());
    return m;
}

std::string waterTexture() {
    const std::string name = "Scenery/Water";
    // The picture is the same for any track, so it is drawn once and then found by its name.
    if (engine::TextureStore::get(name)) return name;
    const int size = 128;
    auto img = std::make_shared<engine::Image>();
    img->width = img->height = size;
    img->rgba.resize(size * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
            // crossing ripples that repeat with the picture; their slopes catch the sky
            float w = std::sin((u * 3 + v * 2) * 6.2831853f) * 0.5f +
                      std::sin((u * -2 + v * 5) * 6.2831853f) * 0.3f +
                      std::sin((u * 7 - v * 1) * 6.2831853f) * 0.2f;
            // The fourth power confines the glint to the wave tops: w = 0.5 adds 0.06 before the
            // tint, w = 0.9 adds 0.66.
            float glint = std::pow(std::max(0.0f, w), 4.0f);
            vec3 c = glm::mix(vec3(0.12f, 0.3f, 0.42f), vec3(0.3f, 0.52f, 0.64f), 0.5f + 0.35f * w);
            c += vec3(0.5f) * glint;
            std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
            p[3] = 255;
        }
    engine::TextureStore::put(name, img);
    return name;
}

// The water as a grid whose alpha follows its depth, over a shore strip along its edge.
void buildWater(const WaterArea& w, float groundY, vec3 mn, vec3 mx, engine::Transform* parent) {
    if (w.shape == WaterArea::Shape::None) return;
    const float cell = 6.0f;
    vec2 lo, hi;
    if (w.shape == WaterArea::Shape::Lake) {
        lo = w.center - w.radii * 1.15f;
        hi = w.center + w.radii * 1.15f;
    } else {
        lo = vec2(mn.x, mn.z) - vec2(300);
        hi = vec2(mx.x, mx.z) + vec2(300);
    }
    // the ground sheet ends 300 m past the road
    lo = glm::max(lo, vec2(mn.x, mn.z) - vec2(300));
    hi = glm::min(hi, vec2(mx.x, mx.z) + vec2(300));
    // The count of whole cells is rounded down and at least 1, so 400 m gives 66 cells covering
    // 396 m.
    const int nx = std::max(1, static_cast<int>((hi.x - lo.x) / cell)),
              nz = std::max(1, static_cast<int>((hi.y - lo.y) / cell));
    const bool lake = w.shape == WaterArea::Shape::Lake;
    // Both sheets are made here from an alpha function. It is sampled at the grid's corners first,
    // and triangles are then written just where something would show.
    auto grid = [&](const std::string& name, float y, auto&& alpha, vec3 colour, float uvTile) {
        auto m = std::make_shared<engine::Mesh>();
        m->name = name;
        m->subMeshes.resize(1);
        std::vector<int> index((nx + 1) * (nz + 1), -1);
        std::vector<float> a((nx + 1) * (nz + 1));
        for (int i = 0; i <= nx; ++i)
            for (int k = 0; k <= nz; ++k) a[i * (nz + 1) + k] = alpha(lo.x + i * cell, lo.y + k * cell);
        // Makes a corner's vertex the first time a cell asks for it and returns the same index
        // afterwards, so neighbouring cells share vertices and dry corners cost none.
        auto vertex = [&](int i, int k) {
            int& v = index[i * (nz + 1) + k];
            if (v >= 0) return static_cast<std::uint32_t>(v);
            v = static_cast<int>(m->positions.size());
            float x = lo.x + i * cell, z = lo.y + k * cell;
            m->positions.push_back(vec3(x, y, z));
            m->normals.push_back(vec3(0, 1, 0));
            // Taken from world position, so the picture keeps its size in metres whatever the
            // extent of the grid.
            m->uvs.push_back(vec2(x, z) / uvTile);
            m->colors.push_back(vec4(colour, a[i * (nz + 1) + k]));
            return static_cast<std::uint32_t>(v);
        };
        auto& idx = m->subMeshes[0].indices;
        for (int i = 0; i < nx; ++i)
            for (int k = 0; k < nz; ++k) {
                // A cell is left out when its four corners are all transparent; one visible corner
                // keeps it, so the fade at the shore is complete.
                if (std::max({a[i * (nz + 1) + k], a[(i + 1) * (nz + 1) + k], a[i * (nz + 1) + k + 1],
                              a[(i + 1) * (nz + 1) + k + 1]}) <= 0.001f)
                    continue;
                auto v00 = vertex(i, k), v10 = vertex(i + 1, k), v01 = vertex(i, k + 1),
                     v11 = vertex(i + 1, k + 1);
                // facing up: cross(b - a, c - a) points to +y
                idx.insert(idx.end(), {v00, v01, v11, v00, v11, v10});
            }
        return m;
    };
    auto put = [&](std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> mat) {
        auto* o = engine::GameObject::create(mesh->name, parent);
        auto* r = o->addComponent<engine::MeshRenderer>();
        r->mesh = std::move(mesh);
        r->materials = {std::move(mat)};
        r->castShadows = false;
        r->receiveShadows = false;
    };
    // the shore: a band of sand (stone by a canal) reaching a little past the water, under it
    auto shoreMat = std::make_shared<engine::Material>("Shore", engine::shaders::Transparent);
    // Both sheets are blended, so their order is fixed by the queue: the shore first and the water
    // one step later, on top of it.
    shoreMat->renderQueue = engine::Material::QueueTransparent;
    const vec3 sand = lake ? vec3(0.8f, 0.72f, 0.55f) : vec3(0.52f, 0.5f, 0.47f);
    // A copy with a wider outline, so that depthAt draws the band's soft edge: 7 percent larger
    // for a lake, and 14 m instead of 11 for a canal's half width.
    WaterArea wide = w;
    if (lake)
        wide.radii *= 1.07f;
    else
        wide.radii.x += 3.0f;
    auto shoreBand = [&](float x, float z) { return wide.depthAt(x, z); };
    // 3 cm above the ground and 3 cm below the water's planned level, which keeps the three flat
    // sheets from flickering into each other.
    put(grid("Shore", groundY + 0.03f, shoreBand, sand, 4.0f), shoreMat);
    auto waterMat = std::make_shared<engine::Material>("Water", engine::shaders::Transparent);
    waterMat->setTexture("_MainTex", waterTexture());
    animateWater(*waterMat);
    waterMat->renderQueue = engine::Material::QueueTransparent + 1;
    // The alpha tops out at 0.94, so a trace of the shore sheet shows through even at full depth.
    put(grid(
            "Water", w.level, [&](float x, float z) { return 0.94f * w.depthAt(x, z); }, vec3(1), 18.0f),
        waterMat);
}

}  // namespace

namespace {

// Scenery is drawn in three layers by size: the small things near the road vanish first, in small
// squares, so the frame is not spent on fences and bushes too small to see; the big ones stay
// until the fog has them.
struct SceneryLayer {
    const char* name;
    float square;        // metres
    float drawDistance;  // from the square's centre, past its own radius
};
// Indexed by the number layerOf returns, so the order here and the cases there must change
// together.
constexpr SceneryLayer Layers[] = {
    {"Near", 60, 260},   // fences, bushes, rocks, cones, tyres
    {"Mid", 120, 640},   // trees, posts, boards, cacti
    {"Far", 120, 1100},  // buildings, stands, hills, planes: the fog ends at 1100 m
};

// A kind without a case falls into the far layer and so stays visible longest; pillars, parapets,
// boats and footbridges are there this way as well as the buildings.
int layerOf(Kind k) {
    switch (k) {
        case Kind::Fence:
        case Kind::Bush:
        case Kind::Rock:
        case Kind::Cone:
        case Kind::TyreStack:
            return 0;
        case Kind::Tree:
        case Kind::Pine:
        case Kind::Palm:
        case Kind::Cactus:
        case Kind::LampPost:
        case Kind::Billboard:
            return 1;
        default:
            return 2;
    }
}

}  // namespace

// Sorts the items into batches first, writing each model into its batch's mesh at once, and
// creates the objects afterwards, when the meshes are complete.
void buildScenery(const TrackSceneryPlan& plan, const TrackData& d, const WorldLook& look,
                  engine::Transform* parent) {
    auto* root = engine::GameObject::create("Scenery", parent);
    auto mat = sceneryMaterial();
    // one mesh per square and layer: few batches, and the squares out of view or beyond the
    // layer's distance are culled. Each mesh is built round its square's centre, where its
    // object stands, so the renderer measures the distance to the square and not to the origin.
    struct Chunk {
        std::shared_ptr<engine::Mesh> mesh;
        std::unique_ptr<ModelMaker> maker;
        vec3 center{0};
        int layer = 0;
    };
    // Keyed by layer and then square. An ordered map also makes the objects come out in the same
    // order on each run.
    std::map<std::tuple<int, int, int>, Chunk> chunks;
    // one stream of variations per 120 m square, taken in the plan's order whatever the layer:
    // a thing looks the same whichever batch it is drawn in
    std::map<std::pair<int, int>, std::mt19937> variations;
    std::uint32_t seed = nameSeed(d.name) ^ 0x5eedu;
    for (const auto& it : plan.items) {
        const int layer = layerOf(it.kind);
        const float size = Layers[layer].square;
        // floor keeps squares the same size across the origin; a cast would merge the two squares
        // on either side of 0.
        const int ix = static_cast<int>(std::floor(it.position.x / size)),
                  iz = static_cast<int>(std::floor(it.position.z / size));
        std::pair<int, int> area{static_cast<int>(std::floor(it.position.x / 120)),
                                 static_cast<int>(std::floor(it.position.z / 120))};
        auto v = variations.find(area);
        // The seed depends on how many squares were met before this one, so the order of the
        // plan's items decides the variations.
        if (v == variations.end())
            v = variations
                    .emplace(area, std::mt19937(seed + static_cast<std::uint32_t>(variations.size() + 1)))
                    .first;
        Chunk& c = chunks[{layer, ix, iz}];
        if (!c.mesh) {
            c.mesh = std::make_shared<engine::Mesh>();
            c.mesh->name = d.name + " Scenery " + Layers[layer].name + " " + std::to_string(ix) + "," +
                           std::to_string(iz);
            // The maker keeps a reference to this stream. Elements of std::map stay in place as
            // others are added, and a 60 m square lies wholly inside one 120 m square, so one
            // stream serves the batch for good.
            c.maker = std::make_unique<ModelMaker>(*c.mesh, look, v->second);
            c.center = vec3((ix + 0.5f) * size, plan.groundY, (iz + 0.5f) * size);
            c.layer = layer;
        }
        // The centre is taken off the item's position here and put back as the object's position
        // below; the two must stay the same value.
        c.maker->make(it, c.center);
    }
    std::size_t vertices = 0;
    for (auto& [key, c] : chunks) {
        // Raised after the last model has been written, so the version marks the finished mesh.
        ++c.mesh->version;
        vertices += c.mesh->positions.size();
        auto* o = engine::GameObject::create(c.mesh->name, &root->transform());
        o->transform().setPosition(c.center);
        auto* r = o->addComponent<engine::MeshRenderer>();
        r->mesh = c.mesh;
        r->materials = {mat};
        r->castShadows = false;
        r->receiveShadows = false;
        r->drawDistance = Layers[c.layer].drawDistance;
    }
    buildWater(plan.water, plan.groundY, plan.roadMin, plan.roadMax, &root->transform());
    engine::Log::info(d.name + ": " + std::to_string(plan.items.size()) + " scenery pieces in " +
                      std::to_string(chunks.size()) + " batches, " + std::to_string(vertices) + " vertices");
}

namespace {
// Holds its own copies of the track and the look, because the work happens in a later update, when
// the caller's objects may be gone.
class SceneryLoader : public engine::Component {
  public:
    TrackData data;
    TrackGeometry geometry;
    WorldLook look;
    float groundY = 0;
    // Without a window or with another backend this returns on each update and nothing is built.
    // The comparison with 0 matters, as strcmp returns 0 for equal names.
    void update() override {
        if (engine::Application::isHeadless() || std::strcmp(engine::Renderer::backendName(), "ogre") != 0)
            return;
        // The plan is kept in a local because the embankments need its water, to know where the
        // road is a bridge.
        const TrackSceneryPlan plan = planScenery(data, geometry, look, groundY);
        // Built under the loader's parent, so the scenery becomes a sibling of the loader and not
        // its child.
        buildScenery(plan, data, look, transform().parent());
        buildEmbankments(data, geometry, look, plan.water, groundY, transform().parent());
        // Disabling itself makes this a single build; without it the scenery would be added again
        // on the next update.
        setEnabled(false);
    }
};
}  // namespace

// Returns at once; the cost of planning and building falls on the loader's first update that
// passes its test. The fields are filled after the component exists, and before that update reads
// them.
void addSceneryWhenDrawn(const TrackData& data, const TrackGeometry& geometry, const WorldLook& look,
                         float groundY, engine::Transform* parent) {
    auto* loader = engine::GameObject::create("Scenery Loader", parent)->addComponent<SceneryLoader>();
    loader->data = data;
    loader->geometry = geometry;
    loader->look = look;
    loader->groundY = groundY;
}

}  // namespace game::content
