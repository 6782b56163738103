/*
 * Walks the active canvases depth first and turns the graphics it meets into one indexed triangle
 * list. Transform, rectangle, group state and clip travel down by value, so a change made at one
 * node reaches its subtree but not its siblings. The white texel is set once before the walk and
 * the clip before each object's graphics are populated. The order of the walk is the paint order,
 * so triangles are only appended, and hit testing can rely on the same walk.
 */
#include "engine/ui/DrawListBuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine::ui {

// Looks only at the last command, as merging with an earlier one would change the paint order:
// textures A, A, B, A give three commands. Clip rectangles are compared only while clipping is on.
DrawCommand& DrawListBuilder::command(const std::string& texture) {
    auto& cmds = list_.commands;
    if (cmds.empty() || cmds.back().texture != texture || cmds.back().clipped != clipped_ ||
        (clipped_ && !(cmds.back().clip == clip_))) {
        DrawCommand c;
        c.texture = texture;
        c.firstIndex = static_cast<std::uint32_t>(list_.indices.size());
        c.clipped = clipped_;
        c.clip = clip_;
        cmds.push_back(std::move(c));
    }
    return cmds.back();
}

void DrawListBuilder::addQuad(const std::string& texture, const vec2 p[4], const vec2 uv[4],
                              const vec4& color) {
    if (color.a <= 0.0f) return;
    bool plain = texture.empty() && !white_.empty();
    // Must come before the indices are pushed, since a new command takes the current index count
    // as its firstIndex.
    DrawCommand& c = command(plain ? white_ : texture);
    auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (int i = 0; i < 4; ++i) list_.vertices.push_back({p[i], plain ? whiteUv_ : uv[i], color});
    // Two triangles sharing the diagonal 0-2. With 8 vertices already in the list, the indices are
    // 8, 9, 10 and 8, 10, 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) list_.indices.push_back(base + i);
    c.indexCount += 6;
}

void DrawListBuilder::addTriangle(const std::string& texture, const vec2 p[3], const vec2 uv[3],
                                  const vec4& color) {
    if (color.a <= 0.0f) return;
    bool plain = texture.empty() && !white_.empty();
    DrawCommand& c = command(plain ? white_ : texture);
    auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (int i = 0; i < 3; ++i) {
        list_.vertices.push_back({p[i], plain ? whiteUv_ : uv[i], color});
        list_.indices.push_back(base + static_cast<std::uint32_t>(i));
    }
    c.indexCount += 3;
}

void DrawListBuilder::addMesh(const std::string& texture, const DrawVertex* v, std::size_t vertexCount,
                              const std::uint32_t* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    bool plain = texture.empty() && !white_.empty();
    DrawCommand& c = command(plain ? white_ : texture);
    auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (std::size_t i = 0; i < vertexCount; ++i) {
        list_.vertices.push_back(v[i]);
        // The vertex keeps its own colour, but its uv must point at the white texel or the atlas
        // glyphs would show.
        if (plain) list_.vertices.back().uv = whiteUv_;
    }
    for (std::size_t i = 0; i < indexCount; ++i) list_.indices.push_back(base + indices[i]);
    c.indexCount += static_cast<std::uint32_t>(indexCount);
}

std::vector<Canvas*> rootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    // Nested canvases are left out because the walk reaches them through their root; listing them
    // would draw them twice.
    for (Canvas* c : Canvas::enabledCanvases())
        if (c->isActiveAndEnabled() && !c->gameObject().isTemplate() && c->isRootCanvas()) out.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

namespace {
// Takes all four corners because the transform flips y and may rotate. On a 720 pixel high screen
// at scale 1, y from 100 to 200 lands at 620 and 520, giving a box with y 520 and height 100.
ClipRect boundsOf(const Affine& m, const Rect& r) {
    vec2 p[4] = {apply(m, r.min()), apply(m, {r.x, r.y + r.height}), apply(m, r.max()),
                 apply(m, {r.x + r.width, r.y})};
    vec2 lo = p[0], hi = p[0];
    for (auto& q : p) lo = glm::min(lo, q), hi = glm::max(hi, q);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that don't meet get size 0, not a negative one: x ranges 0..10 and 20..30 give x0
    // = 20, x1 = 10 and width 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

template <class F>
void walk(GameObject& go, const NodeContext& parent, F& fn, bool isRoot, Canvas* canvas) {
    NodeContext ctx = parent;
    if (isRoot) {
        vec2 s = canvas->size();
        ctx.rect = {0, 0, s.x, s.y};
        ctx.toScreen = canvas->toScreen();
        ctx.canvasScale = canvas->scaleFactor();
    } else {
        const auto* rt = go.getComponent<RectTransform>();
        ctx.toScreen = parent.toScreen * layoutMatrix(rt, parent.rect, go.transform());
        ctx.rect = layoutRect(rt, parent.rect);
    }
    if (auto* g = go.getComponent<CanvasGroup>(); g && g->enabled()) {
        // Drops what was inherited before this group's own values are applied below.
        if (g->ignoreParentGroups) {
            ctx.alpha = 1.0f;
            ctx.interactable = ctx.blocksRaycasts = true;
        }
        ctx.alpha *= g->alpha;
        ctx.interactable = ctx.interactable && g->interactable;
        ctx.blocksRaycasts = ctx.blocksRaycasts && g->blocksRaycasts;
    }
    if (auto* m = go.getComponent<RectMask>(); m && m->enabled()) {
        ClipRect b = boundsOf(ctx.toScreen, ctx.rect);
        // A nested mask can only narrow the clip. It is set before fn runs, so a mask also clips
        // the graphics on its own object.
        ctx.clip = ctx.clipped ? intersect(ctx.clip, b) : b;
        ctx.clipped = true;
    }
    if (!fn(go, ctx)) return;
    // index loop over a copy: a callback may not change the tree, but be safe against it
    auto children = go.transform().children();
    for (Transform* c : children)
        if (c->gameObject().activeInHierarchy()) walk(c->gameObject(), ctx, fn, false, canvas);
}
}  // namespace

void walkCanvases(const std::function<bool(GameObject&, const NodeContext&)>& fn) {
    auto f = fn;
    for (Canvas* c : rootCanvasesInDrawOrder()) walk(c->gameObject(), NodeContext{}, f, true, c);
}

void buildDrawList(DrawList& out) {
    out.clear();
    out.screenWidth = Screen::width();
    out.screenHeight = Screen::height();
    DrawListBuilder b(out);
    if (Font* f = Font::get()) {
        f->publish();
        b.setWhiteTexel(Font::AtlasTexture, {Font::WhiteU, Font::WhiteV});
    }
    walkCanvases([&](GameObject& go, const NodeContext& ctx) {
        // An empty clip can't grow again further down, so the whole subtree is skipped.
        if (ctx.clipped && (ctx.clip.width <= 0 || ctx.clip.height <= 0)) return false;
        b.setClip(ctx.clipped, ctx.clip);
        for (auto* g : go.getComponents<Graphic>())
            if (g->enabled()) g->populate(b, ctx.toScreen, ctx.rect, ctx.alpha);
        return true;
    });
}

}  // namespace engine::ui
