/*
 * Gathers 2D geometry from registered callbacks and prepares it for drawing. addSource keeps the
 * callbacks sorted in one shared State; collect runs them and joins their output into a single
 * list, shifting indices as it goes. buildScreenBatches then works on such a list alone, without
 * touching that state: it clips triangles on the CPU and merges neighbouring commands that share a
 * texture. Drawing order is kept throughout, since later geometry covers earlier.
 */
#include "engine/render/ScreenDraw.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"

namespace engine {

// uv0 lands on the corner (x, y) and uv1 on (x + w, y + h), so swapping their components mirrors
// the picture. On a list that already holds 4 vertices and 6 indices, the command gets firstIndex
// 6 and the new indices are 4, 5, 6, 6, 5, 7.
void addScreenQuad(ui::DrawList& list, float x, float y, float w, float h, const vec4& color,
                   const std::string& texture, vec2 uv0, vec2 uv1) {
    auto base = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.push_back({{x, y}, {uv0.x, uv0.y}, color});
    list.vertices.push_back({{x + w, y}, {uv1.x, uv0.y}, color});
    list.vertices.push_back({{x, y + h}, {uv0.x, uv1.y}, color});
    list.vertices.push_back({{x + w, y + h}, {uv1.x, uv1.y}, color});
    auto first = static_cast<std::uint32_t>(list.indices.size());
    list.indices.insert(list.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    ui::DrawCommand cmd;
    cmd.texture = texture;
    cmd.firstIndex = first;
    cmd.indexCount = 6;
    list.commands.push_back(cmd);
}

namespace {
struct SourceEntry {
    std::uint64_t id;
    int order;
    ScreenDraw::Source fn;
};
// Ids count up from 1, so 0 can serve callers as "no source".
struct State {
    std::vector<SourceEntry> sources;
    std::uint64_t next = 1;
    bool enabled = true;
};
// Built on first use, so a source can be added during the static initialisation of another file.
State& st() {
    static State s;
    return s;
}
// The constant exists for its initialiser, which hands reset to the engine before main.
const bool defined = Engine::defineSubsystem(SubsystemId::Render, {nullptr, &ScreenDraw::reset});

ui::DrawVertex lerpVertex(const ui::DrawVertex& a, const ui::DrawVertex& b, float t) {
    return {a.pos + (b.pos - a.pos) * t, a.uv + (b.uv - a.uv) * t, a.color + (b.color - a.color) * t};
}

// Sutherland-Hodgman against one edge: keep where inside(v) >= 0.
template <class F>
void clipEdge(std::vector<ui::DrawVertex>& poly, F&& inside) {
    // Cutting a convex polygon with one line adds at most one vertex, so the reserve is enough.
    std::vector<ui::DrawVertex> out;
    out.reserve(poly.size() + 2);
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const ui::DrawVertex& a = poly[i];
        const ui::DrawVertex& b = poly[(i + 1) % poly.size()];
        float da = inside(a), db = inside(b);
        if (da >= 0) out.push_back(a);
        // The edge crosses the line where the distance reaches zero: da = 3 and db = -1 give t =
        // 0.75. The signs differ here, so da - db cannot be zero.
        if ((da >= 0) != (db >= 0)) out.push_back(lerpVertex(a, b, da / (da - db)));
    }
    poly.swap(out);
}
}  // namespace

std::uint64_t ScreenDraw::addSource(Source source, int order) {
    auto id = st().next++;
    st().sources.push_back({id, order, std::move(source)});
    // A stable sort keeps sources of equal order in the sequence they were added.
    std::stable_sort(st().sources.begin(), st().sources.end(),
                     [](const SourceEntry& a, const SourceEntry& b) { return a.order < b.order; });
    return id;
}
void ScreenDraw::removeSource(std::uint64_t id) {
    std::erase_if(st().sources, [id](const SourceEntry& e) { return e.id == id; });
}
bool ScreenDraw::hasSources() {
    return !st().sources.empty();
}
// The screen size is filled in even when the overlay is disabled; the list is then simply empty.
void ScreenDraw::collect(ui::DrawList& out) {
    out.clear();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    if (!st().enabled) return;
    auto snapshot = st().sources;  // a source may add or remove sources
    for (auto& s : snapshot) {
        // Each source writes into its own empty list, so it can number vertices from 0. After a
        // first part of 4 vertices, index 0 of the second part becomes 4.
        ui::DrawList part;
        s.fn(part);
        auto base = static_cast<std::uint32_t>(out.vertices.size());
        auto ibase = static_cast<std::uint32_t>(out.indices.size());
        out.vertices.insert(out.vertices.end(), part.vertices.begin(), part.vertices.end());
        for (auto i : part.indices) out.indices.push_back(i + base);
        for (auto c : part.commands) {
            c.firstIndex += ibase;
            out.commands.push_back(std::move(c));
        }
    }
}
bool ScreenDraw::enabled() {
    return st().enabled;
}
void ScreenDraw::setEnabled(bool on) {
    st().enabled = on;
}
// Also turns the overlay back on and restarts the ids at 1, so ids from before a reset must be
// forgotten.
void ScreenDraw::reset() {
    st() = State{};
}

std::vector<ScreenBatch> buildScreenBatches(const ui::DrawList& list) {
    std::vector<ScreenBatch> batches;
    const auto nv = static_cast<std::uint32_t>(list.vertices.size());
    for (const auto& cmd : list.commands) {
        // Skipped before a batch is opened, so an empty command does not split a run of equal
        // textures.
        if (cmd.indexCount == 0) continue;
        // Compares with the last batch alone: textures A, A, B, A give three batches. Joining the
        // last A to the first would draw it under B.
        if (batches.empty() || batches.back().texture != cmd.texture)
            batches.push_back({cmd.texture, {}, {}});
        ScreenBatch& b = batches.back();
        // Added in 64 bits so a large firstIndex cannot wrap, then cut to the indices that exist.
        const std::uint32_t end =
            std::min<std::uint64_t>(std::uint64_t(cmd.firstIndex) + cmd.indexCount, list.indices.size());
        if (cmd.clipped && (cmd.clip.width <= 0 || cmd.clip.height <= 0)) continue;  // clipped away
        // Leftover indices are ignored: a count of 8 gives two triangles.
        for (std::uint32_t i = cmd.firstIndex; i + 3 <= end; i += 3) {
            std::uint32_t ia = list.indices[i], ib = list.indices[i + 1], ic = list.indices[i + 2];
            if (ia >= nv || ib >= nv || ic >= nv) continue;  // a bad index drops its triangle, not the frame
            const ui::DrawVertex &a = list.vertices[ia], &bb = list.vertices[ib], &c = list.vertices[ic];
            if (!cmd.clipped) {
                auto base = static_cast<std::uint32_t>(b.vertices.size());
                b.vertices.insert(b.vertices.end(), {a, bb, c});
                b.indices.insert(b.indices.end(), {base, base + 1, base + 2});
                continue;
            }
            const ui::ClipRect& r = cmd.clip;
            // Signed distances to the four sides, positive inside. With r.x = 10 and width 20, a
            // vertex at x = 25 gives 15 and 5.
            auto inX0 = [&](const ui::DrawVertex& v) { return v.pos.x - r.x; };
            auto inX1 = [&](const ui::DrawVertex& v) { return r.x + r.width - v.pos.x; };
            auto inY0 = [&](const ui::DrawVertex& v) { return v.pos.y - r.y; };
            auto inY1 = [&](const ui::DrawVertex& v) { return r.y + r.height - v.pos.y; };
            // fast paths: wholly inside or wholly outside on one side
            auto all = [&](auto f) { return f(a) >= 0 && f(bb) >= 0 && f(c) >= 0; };
            // A triangle can pass this test and still miss the rectangle near a corner; the
            // clipping below then leaves nothing of it.
            auto none = [&](auto f) { return f(a) < 0 && f(bb) < 0 && f(c) < 0; };
            if (none(inX0) || none(inX1) || none(inY0) || none(inY1)) continue;
            std::vector<ui::DrawVertex> poly{a, bb, c};
            if (!(all(inX0) && all(inX1) && all(inY0) && all(inY1))) {
                clipEdge(poly, inX0);
                if (!poly.empty()) clipEdge(poly, inX1);
                if (!poly.empty()) clipEdge(poly, inY0);
                if (!poly.empty()) clipEdge(poly, inY1);
            }
            if (poly.size() < 3) continue;
            auto base = static_cast<std::uint32_t>(b.vertices.size());
            b.vertices.insert(b.vertices.end(), poly.begin(), poly.end());
            // A triangle cut by a rectangle stays convex, so a fan from its first vertex covers
            // it: 5 vertices give (0,1,2), (0,2,3), (0,3,4).
            for (std::uint32_t k = 1; k + 1 < poly.size(); ++k)
                b.indices.insert(b.indices.end(), {base, base + k, base + k + 1});
        }
    }
    // A batch is opened before its triangles are tested, so it can end up with none.
    std::erase_if(batches, [](const ScreenBatch& b) { return b.indices.empty(); });
    return batches;
}

}  // namespace engine
