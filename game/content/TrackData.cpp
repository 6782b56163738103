/*
 * Reads a track's JSON design, checks it field by field, and turns its centre line into evenly
 * spaced road samples. Loading goes from cheap checks to costly ones: sizes and ranges first, then
 * one sampling pass to learn the loop's length, then the distances that depend on it. That
 * geometry serves the checks and is dropped, so a caller gets the design alone and samples it
 * again for the road. Lookups by distance work on a sampled geometry, treat the line as endless
 * and wrap at the start line.
 */
#include "game/content/TrackData.h"

#include <algorithm>
#include <cmath>

#include "game/core/DesignData.h"

namespace game::content {

using engine::vec3;

// Flattens the nested worlds and tracks into one list, so a track's place in it follows from the
// order in the file.
std::vector<std::string> TrackData::shippedTracks() {
    // the worlds list every track scene, in world and track order
    design::ContentFile f("worlds.json");
    std::vector<std::string> out;
    for (auto& w : f.reader().array("worlds", true))
        for (auto& t : w.array("tracks", true)) out.push_back(t.nonEmptyText("sceneNameToLoad"));
    return out;
}

TrackData TrackData::load(const std::string& name) {
    // names come from the command line: keep them to plain file names
    if (name.empty() ||
        name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos)
        throw ContentError("track name '" + name + "' is not a track name (letters, digits, _ and - only)");
    design::ContentFile f("tracks/" + name + ".json");
    JsonReader r = f.reader();
    TrackData t;
    t.file = f.label;
    t.name = r.ownName(name);
    t.width = r.positive("width");
    if (t.width > kMaxWidth) r.fail("width", "must be at most " + std::to_string(int(kMaxWidth)) + " m");
    t.shoulder = r.number("shoulder", 3.0f);
    if (t.shoulder < 0 || t.shoulder > kMaxWidth)
        r.fail("shoulder", "must be from 0 to " + std::to_string(int(kMaxWidth)) + " m");
    t.wallHeight = r.positive("wallHeight", 1.2f);
    if (t.wallHeight > 20) r.fail("wallHeight", "must be at most 20 m");
    t.sampleSpacing = r.positive("sampleSpacing", 3.0f);
    if (t.sampleSpacing < 0.5f || t.sampleSpacing > 10) r.fail("sampleSpacing", "must be between 0.5 and 10");

    // A missing key leaves the default colour from the struct in place. The range test is written
    // as a negation so that a NaN fails it too.
    auto colour = [&](const char* key, engine::vec4& out) {
        if (!r.has(key)) return;
        auto c = r.numbers(key, true);
        if (c.size() != 4) r.fail(key, "needs 4 numbers (r, g, b, a)");
        for (float v : c)
            if (!(v >= 0 && v <= 1)) r.fail(key, "values must lie between 0 and 1");
        out = engine::vec4(c[0], c[1], c[2], c[3]);
    };
    colour("roadColor", t.roadColor);
    colour("groundColor", t.groundColor);

    // Each curve segment is shaped by four neighbouring points, so with four or more in the loop
    // they are four different entries.
    auto cps = r.array("centerLine", true);
    if (cps.size() < 4) r.fail("centerLine", "needs at least 4 points for a closed loop");
    if (cps.size() > kMaxControlPoints)
        r.fail("centerLine",
               "has " + std::to_string(cps.size()) + " points; at most " + std::to_string(kMaxControlPoints));
    for (auto& p : cps) {
        ControlPoint c;
        c.position = vec3(p.number("x"), p.number("y", 0.0f), p.number("z"));
        for (const char* axis : {"x", "z"})
            if (std::abs(p.number(axis, 0.0f)) > kMaxCoordinate)
                p.fail(axis, "must lie within " + std::to_string(int(kMaxCoordinate)) + " m of the origin");
        if (std::abs(c.position.y) > kMaxHeight)
            p.fail("y", "must lie within " + std::to_string(int(kMaxHeight)) + " m");
        c.bank = p.number("bank", 0.0f);
        if (std::abs(c.bank) > 30) p.fail("bank", "must be within -30 and 30 degrees");
        // Zero is kept as it is here and means the track's own width; sample() puts the real width
        // in when it blends between points.
        c.width = p.number("width", 0.0f);
        if (c.width < 0 || c.width > kMaxWidth)
            p.fail("width", "must be from 0 to " + std::to_string(int(kMaxWidth)) + " m");
        t.centerLine.push_back(c);
    }
    // The modulo also pairs the last point with the first, so a loop that repeats its starting
    // point at the end is refused, with point 0 named in the message. Near-coincident points would
    // give a segment with hardly any direction.
    for (std::size_t i = 0; i < t.centerLine.size(); ++i) {
        const auto& a = t.centerLine[i].position;
        const auto& b = t.centerLine[(i + 1) % t.centerLine.size()].position;
        if (glm::length(b - a) < 1.0f)
            cps[(i + 1) % cps.size()].fail("x", "is less than 1 m from the point before it");
    }
    // the loop's length decides how many samples, meshes and colliders it gets: bound it before sampling
    float polygon = 0;
    // Sums the straight chords, closing one included. The curve passes through the same points, so
    // the sampled length comes out equal to this or longer.
    for (std::size_t i = 0; i < t.centerLine.size(); ++i)
        polygon +=
            glm::length(t.centerLine[(i + 1) % t.centerLine.size()].position - t.centerLine[i].position);
    if (polygon > kMaxLength)
        r.fail("centerLine", "makes a loop of " + std::to_string(int(polygon)) + " m; at most " +
                                 std::to_string(int(kMaxLength)) + " m");

    if (r.array("jumps", false).size() > kMaxMarks)
        r.fail("jumps", "at most " + std::to_string(kMaxMarks) + " jumps");
    // The ramp ends at `at` and the landing starts there. Whether both fit on the loop is checked
    // at the end, once its length is known.
    for (auto& jr : r.array("jumps", false)) {
        Jump jp;
        jp.at = jr.number("at");
        jp.rampLength = jr.positive("rampLength", 20.0f);
        jp.height = jr.positive("height");
        jp.landingLength = jr.positive("landingLength", 50.0f);
        if (jp.height > 6) jr.fail("height", "must be at most 6 m");
        if (jp.rampLength > 500 || jp.landingLength > 500)
            jr.fail("rampLength", "ramp and landing must be at most 500 m");
        t.jumps.push_back(jp);
    }

    t.checkpoints = r.numbers("checkpoints", true);
    if (t.checkpoints.size() < 2) r.fail("checkpoints", "needs at least two (the last is the finish)");
    // Strictly increasing: 100, 250 passes, while 100, 100 fails at index 1. An empty list passes,
    // which is how gates and speed traps may be left out.
    auto increasing = [&](const std::vector<float>& v, const char* key) {
        if (v.size() > kMaxMarks)
            r.fail(key, "has " + std::to_string(v.size()) + " entries; at most " + std::to_string(kMaxMarks));
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (v[i] < 0) r.fail(std::string(key) + "[" + std::to_string(i) + "]", "must not be negative");
            if (i && v[i] <= v[i - 1])
                r.fail(std::string(key) + "[" + std::to_string(i) + "]",
                       "must be further along than the one before");
        }
    };
    increasing(t.checkpoints, "checkpoints");
    t.gates = r.numbers("gates", false);
    increasing(t.gates, "gates");
    t.speedTraps = r.numbers("speedTraps", false);
    increasing(t.speedTraps, "speedTraps");

    auto grid = r.array("grid", true);
    if (grid.size() != 5) r.fail("grid", "needs 5 slots: the player's, then 4 AI cars");
    for (auto& g : grid) t.grid.push_back({g.number("at"), g.number("offset", 0.0f)});
    if (r.array("props", false).size() > kMaxProps)
        r.fail("props", "at most " + std::to_string(kMaxProps) + " props");
    for (auto& p : r.array("props", false)) {
        Prop pr{p.text("type"), p.number("at"), p.number("offset", 0.0f)};
        if (pr.type != "cone" && pr.type != "barrel" && pr.type != "crate")
            p.fail("type", "must be cone, barrel or crate");
        t.props.push_back(pr);
    }

    // distances must lie on the loop; the loop's length is only known once it is sampled
    TrackGeometry geo = TrackGeometry::sample(t);
    // The end is exclusive because a distance equal to the length is the start line again.
    // Negative values were already refused by increasing().
    auto onLoop = [&](const std::vector<float>& v, const char* key) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (v[i] >= geo.length)
                r.fail(std::string(key) + "[" + std::to_string(i) + "]",
                       "is beyond the end of the loop (" + std::to_string(int(geo.length)) + " m)");
    };
    onLoop(t.checkpoints, "checkpoints");
    onLoop(t.gates, "gates");
    onLoop(t.speedTraps, "speedTraps");
    for (std::size_t i = 0; i < t.grid.size(); ++i) {
        // front() relies on the earlier demand for at least two checkpoints. Starting before the
        // first one means every car still has the whole checkpoint order ahead of it.
        if (t.grid[i].at < 0 || t.grid[i].at >= t.checkpoints.front())
            r.fail("grid[" + std::to_string(i) + "].at", "must lie between 0 and the first checkpoint");
        // The shoulder doesn't count as road here, and 1 m is kept from the edge: a 12 m road has
        // a half width of 6, so offsets from -5 to 5 pass.
        if (std::abs(t.grid[i].offset) > geo.at(t.grid[i].at).halfWidth - 1)
            r.fail("grid[" + std::to_string(i) + "].offset", "puts the car off the road");
    }
    // A lip at 100 with a 20 m ramp and 50 m landing covers 80 to 150. No jump may cross the start
    // line, which lets jumpHeight() compare distances without wrapping.
    for (std::size_t i = 0; i < t.jumps.size(); ++i)
        if (t.jumps[i].at - t.jumps[i].rampLength < 0 ||
            t.jumps[i].at + t.jumps[i].landingLength >= geo.length)
            r.fail("jumps[" + std::to_string(i) + "].at", "ramp and landing must lie on the loop");
    return t;
}

namespace {
// Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve. The tangent at p1 is half of
// p2 - p0, so neighbouring segments meet without a kink.
vec3 catmull(const vec3& p0, const vec3& p1, const vec3& p2, const vec3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
}

// Where jumps overlap the higher one wins; heights are not added. Outside every jump the result is
// 0.
float jumpHeight(const TrackData& d, float s) {
    float h = 0;
    for (auto& j : d.jumps) {
        // the ramp curves up from level (a kink at its foot would bottom the suspension out and
        // throw the car), the landing eases back down to level
        if (s >= j.at - j.rampLength && s <= j.at) {
            // With height 2 and a 20 m ramp, 10 m before the lip u is 0.5 and the lift 0.5 m; the
            // slope is steepest at the lip.
            float u = (s - (j.at - j.rampLength)) / j.rampLength;
            h = std::max(h, j.height * u * u);
        } else if (s > j.at && s <= j.at + j.landingLength) {
            // Falls from full height at u = 0 to zero at u = 1, level at both ends; halfway down a
            // 2 m jump the road is 1 m up.
            float u = (s - j.at) / j.landingLength;
            h = std::max(h, j.height * (1 - u * u * (3 - 2 * u)));
        }
    }
    return h;
}
}  // namespace

// Needs a non-empty centre line. Directions depend on neighbouring centres, so the centres are all
// placed first, then directions found, then jumps added, then forward redone.
TrackGeometry TrackGeometry::sample(const TrackData& d) {
    // dense walk of the closed spline, then even steps by arc length
    const int n = static_cast<int>(d.centerLine.size());
    struct Dense {
        vec3 p;
        // `s` is the length walked from the first control point to this one, along the dense
        // points.
        float bank, width, s;
    };
    std::vector<Dense> dense;
    float s = 0;
    const int per = 40;
    for (int i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the index from going negative at i = 0.
        const auto& c0 = d.centerLine[(i - 1 + n) % n];
        const auto& c1 = d.centerLine[i];
        const auto& c2 = d.centerLine[(i + 1) % n];
        const auto& c3 = d.centerLine[(i + 2) % n];
        for (int k = 0; k < per; ++k) {
            // t stops at 39/40, since the next segment's first point is this one's end; including
            // it would store that point twice.
            float t = k / float(per);
            vec3 p = catmull(c0.position, c1.position, c2.position, c3.position, t);
            if (!dense.empty()) s += glm::length(p - dense.back().p);
            float w1 = c1.width > 0 ? c1.width : d.width, w2 = c2.width > 0 ? c2.width : d.width;
            // smoothstep between control points keeps width and banking changes gentle
            float e = t * t * (3 - 2 * t);
            dense.push_back({p, c1.bank + (c2.bank - c1.bank) * e, w1 + (w2 - w1) * e, s});
        }
    }
    float total = s + glm::length(dense.front().p - dense.back().p);
    TrackGeometry g;
    g.length = total;
    // The spacing is adjusted so that whole steps close the loop: 1000 m at 3 m gives 333 samples
    // about 3.003 m apart. Very short loops still get 8.
    int count = std::max(8, static_cast<int>(std::round(total / d.sampleSpacing)));
    float step = total / count;
    // Never reset, because `want` only grows; the search walks the dense points once in total.
    std::size_t k = 0;
    for (int i = 0; i < count; ++i) {
        float want = i * step;
        while (k + 1 < dense.size() && dense[k + 1].s < want) ++k;
        const Dense& a = dense[k];
        // Past the last dense point the span runs back to the first one, placed at `total`. The
        // reference keeps that temporary alive for the rest of the iteration.
        const Dense& b = k + 1 < dense.size()
                             ? dense[k + 1]
                             : Dense{dense.front().p, dense.front().bank, dense.front().width, total};
        // Dense points at the same distance would divide by zero, so the earlier one is taken.
        float f = b.s > a.s ? std::clamp((want - a.s) / (b.s - a.s), 0.0f, 1.0f) : 0.0f;
        TrackSample ts;
        ts.distance = want;
        ts.center = glm::mix(a.p, b.p, f);
        ts.halfWidth = 0.5f * (a.width + (b.width - a.width) * f);
        ts.right = vec3(a.bank + (b.bank - a.bank) * f, 0, 0);  // bank stashed for the next pass
        g.samples.push_back(ts);
    }
    for (int i = 0; i < count; ++i) {
        auto& t = g.samples[i];
        // Must be read before `right` is overwritten below with the real direction.
        float bank = t.right.x;
        // Taken from the sample before to the one after, which smooths the heading through bends.
        vec3 f = g.samples[(i + 1) % count].center - g.samples[(i - 1 + count) % count].center;
        f = glm::length(f) > 1e-6f ? glm::normalize(f) : vec3(0, 0, 1);
        vec3 flat = glm::normalize(glm::cross(engine::math::up, vec3(f.x, 0, f.z)));
        // Heading along +z, flat right is +x; a bank of 10 degrees turns it to about (0.98, -0.17,
        // 0), lowering the right side.
        t.right = glm::angleAxis(-bank * engine::math::Deg2Rad, glm::normalize(vec3(f.x, 0, f.z))) * flat;
        t.forward = f;
    }
    // jumps lift the road after the directions are known, so the kicker does not tilt the road
    for (auto& t : g.samples) t.center.y += jumpHeight(d, t.distance);
    // Points forward at the next lifted centre, so it climbs ramps, while `right` stays as it was
    // and need not be exactly perpendicular. Distances and length still measure the line without
    // jumps.
    for (int i = 0; i < count; ++i) {
        vec3 f = g.samples[(i + 1) % count].center - g.samples[i].center;
        if (glm::length(f) > 1e-6f) g.samples[i].forward = glm::normalize(f);
    }
    return g;
}

// Works because at() returns a reference into `samples`, whose elements are contiguous, rather
// than a copy.
std::size_t TrackGeometry::indexAt(float distance) const {
    return static_cast<std::size_t>(&at(distance) - samples.data());
}

// Needs at least one sample. The reference holds until `samples` is changed.
const TrackSample& TrackGeometry::at(float distance) const {
    int n = static_cast<int>(samples.size());
    float step = length / n;
    float d = std::fmod(distance, length);
    // fmod keeps the sign, so on a 1000 m loop -10 becomes 990.
    if (d < 0) d += length;
    // Rounding near the end can reach n: with 333 samples 3 m apart, 998 m rounds to 333, and the
    // modulo turns it into sample 0, the nearest one across the start line.
    int i = static_cast<int>(std::round(d / step)) % n;
    return samples[i];
}

}  // namespace game::content
