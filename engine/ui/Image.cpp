/*
 * Turns an image's box into triangles by one of three routes: a rounded mesh, one plain quad, or
 * the pieces of a partial fill. populate settles the colour and the box, then picks the route, and
 * points pass through toScreen before they reach the DrawListBuilder. fillTriangles stays in own
 * space and needs no draw list. The picture's size is looked up in the texture store on every
 * call, so aspect fitting and native size take effect only once the sprite can be found there.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Texture.h"
#include "engine/ui/DrawListBuilder.h"

namespace engine::ui {

namespace {
constexpr float Pi = 3.14159265358979f;

// The bottom edge gives v = 1 and the top edge v = 0. A box with no width or height gives 0 on
// that axis instead of dividing by zero.
vec2 uvOf(const Rect& r, vec2 p) {
    // textures start at their top row; own space has y up
    return {r.width != 0 ? (p.x - r.x) / r.width : 0, r.height != 0 ? 1.0f - (p.y - r.y) / r.height : 0};
}

// Largest centred box of the wanted width/height ratio: a 200x100 box with aspect 1 becomes
// 100x100, moved right by 50. An unusable ratio or height returns the box unchanged.
Rect fitAspect(const Rect& r, float aspect) {
    if (aspect <= 0 || r.height <= 0) return r;
    float ra = r.width / r.height;
    if (ra > aspect) {
        float w = r.height * aspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / aspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}
}  // namespace

// The uvs are always taken against the whole box, so a partial fill crops the picture rather than
// squeezing it. An empty box or a fill of 0 gives no triangles.
std::vector<Image::Tri> Image::fillTriangles(const Rect& r) const {
    std::vector<Tri> out;
    float f = math::clamp01(fillAmount);
    if (f <= 0.0f || r.width <= 0 || r.height <= 0) return out;
    auto quad = [&](vec2 lo, vec2 hi) {
        vec2 a{lo.x, lo.y}, b{lo.x, hi.y}, c{hi.x, hi.y}, d{hi.x, lo.y};
        out.push_back({{a, b, c}, {uvOf(r, a), uvOf(r, b), uvOf(r, c)}});
        out.push_back({{a, c, d}, {uvOf(r, a), uvOf(r, c), uvOf(r, d)}});
    };
    if (type == Type::Simple || f >= 1.0f) {
        quad(r.min(), r.max());
        return out;
    }
    if (fillMethod == FillMethod::Horizontal) {
        // Every origin other than Right fills from the left, including the default Top.
        if (fillOrigin == Origin::Right)
            quad({r.x + r.width * (1 - f), r.y}, r.max());
        else
            quad(r.min(), {r.x + r.width * f, r.y + r.height});
        return out;
    }
    if (fillMethod == FillMethod::Vertical) {
        // Likewise, every origin other than Top fills from the bottom.
        if (fillOrigin == Origin::Top)
            quad({r.x, r.y + r.height * (1 - f)}, r.max());
        else
            quad(r.min(), {r.x + r.width, r.y + r.height * f});
        return out;
    }

    // Radial: a fan from the centre, from the origin's edge midpoint, swept by f * 360 degrees.
    vec2 c = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float start = 0;
    switch (fillOrigin) {
        case Origin::Bottom:
            start = -Pi / 2;
            break;
        case Origin::Right:
            start = 0;
            break;
        case Origin::Top:
            start = Pi / 2;
            break;
        case Origin::Left:
            start = Pi;
            break;
    }
    // Angles grow counter-clockwise because own space has y up, so a clockwise sweep runs
    // negative.
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = f * 2 * Pi;
    // Follows a ray from the centre to the nearer of the side and top/bottom edges. In a 200x100
    // box at 45 degrees the limits are about 141 and 71, so the point lies 50 right and 50 up. A
    // ray along an axis gets a huge limit for the edges it never meets.
    auto edgePoint = [&](float a) {
        vec2 d{std::cos(a), std::sin(a)};
        float tx = std::abs(d.x) > 1e-7f ? hw / std::abs(d.x) : 1e30f;
        float ty = std::abs(d.y) > 1e-7f ? hh / std::abs(d.y) : 1e30f;
        return c + d * std::min(tx, ty);
    };
    std::vector<std::pair<float, vec2>> pts;  // (sweep parameter, point)
    pts.push_back({0.0f, edgePoint(start)});
    vec2 corners[4] = {{r.x, r.y}, {r.x, r.y + r.height}, r.max(), {r.x + r.width, r.y}};
    // Corners inside the sweep must join the fan, or its straight edges would cut them off. For a
    // clockwise quarter from the top of a square, the top-right corner lies at pi/4 of a pi/2
    // sweep and is kept, while the top-left wraps to 7pi/4 and is dropped.
    for (vec2 k : corners) {
        float a = std::atan2(k.y - c.y, k.x - c.x);
        float s = std::fmod((a - start) * dir, 2 * Pi);
        if (s < 0) s += 2 * Pi;
        // The margins leave out a corner that coincides with the start or end point, which would
        // add a triangle without area.
        if (s > 1e-6f && s < sweep - 1e-6f) pts.push_back({s, k});
    }
    // The corners were collected in box order, but the fan needs sweep order. The start point
    // stays first, and the end point is added after sorting.
    std::sort(pts.begin() + 1, pts.end(), [](auto& a, auto& b) { return a.first < b.first; });
    pts.push_back({sweep, edgePoint(start + dir * sweep)});
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        vec2 a = pts[i].second, b = pts[i + 1].second;
        out.push_back({{c, a, b}, {uvOf(r, c), uvOf(r, a), uvOf(r, b)}});
    }
    return out;
}

void Image::populate(DrawListBuilder& out, const Affine& toScreen, const Rect& rect, float alpha) {
    vec4 col = drawColor(alpha);
    if (col.a <= 0.0f) return;
    Rect r = rect;
    // Until the texture is found, the picture fills the whole box.
    if (preserveAspect && !sprite.empty())
        if (auto img = TextureStore::get(sprite); img && img->height > 0)
            r = fitAspect(rect, static_cast<float>(img->width) / img->height);
    if (rounded() && (type == Type::Simple || fillAmount >= 1.0f)) {
        populateRounded(out, toScreen, r, col, alpha);
        return;
    }
    if (type == Type::Simple || fillAmount >= 1.0f) {
        // Both arrays run lower-left, upper-left, upper-right, lower-right and must stay in step.
        vec2 p[4] = {apply(toScreen, r.min()), apply(toScreen, {r.x, r.y + r.height}),
                     apply(toScreen, r.max()), apply(toScreen, {r.x + r.width, r.y})};
        vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
        if (r.width > 0 && r.height > 0) out.addQuad(sprite, p, uv, col);
        return;
    }
    for (const Tri& t : fillTriangles(r)) {
        vec2 p[3] = {apply(toScreen, t.p[0]), apply(toScreen, t.p[1]), apply(toScreen, t.p[2])};
        vec2 uv[3] = {t.uv[0], t.uv[1], t.uv[2]};
        out.addTriangle(sprite, p, uv, col);
    }
}

vec2 Image::contentSize() const {
    if (sprite.empty()) return {-1, -1};
    auto img = TextureStore::get(sprite);
    if (!img) return {-1, -1};
    return {static_cast<float>(img->width), static_cast<float>(img->height)};
}

void Image::setNativeSize() {
    vec2 s = contentSize();
    // A negative size means there is no sprite or its texture is not loaded, so the box keeps its
    // size.
    if (s.x < 0) return;
    if (auto* rt = rectTransform()) {
        rt->setSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s.x);
        rt->setSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s.y);
    }
}

// Rings of points round the box, each at an inset from the edge with its colour (transparent
// outside, the border, the fill), joined by strips; the innermost ring is a convex fan. A ring at
// inset t is the box shrunk by t with its corner radius shrunk by t (never below 0).
void Image::populateRounded(DrawListBuilder& out, const Affine& m, const Rect& r, const vec4& fill,
                            float alpha) {
    if (r.width <= 0 || r.height <= 0) return;
    // Only the transformed x axis is measured. At a scale of 2, one screen pixel is 0.5 own units.
    const float scale = glm::length(vec2(m[0]));  // pixels per own unit
    if (scale <= 0) return;
    const float px = 1.0f / scale;
    const float soft = std::max(edgeSoftness, px);
    // Limiting the radius to half the shorter side keeps opposite corners from overlapping: a
    // 100x40 box asking for 30 gets 20.
    const float rad = std::clamp(cornerRadius, 0.0f, std::min(r.width, r.height) * 0.5f);
    // about one segment per 4 pixels of arc
    const int seg = std::clamp(static_cast<int>(rad * scale * 1.5708f / 4.0f), 1, 10);

    struct Stop {
        float inset;
        vec4 colour;
    };
    // Four is the most that can be used: two stops for the soft edge and two more for a border.
    Stop stops[4];
    int n = 0;
    vec4 border = borderColor * tint;
    border.a *= alpha;
    const bool withBorder = borderWidth > 0 && border.a > 0;
    const vec4 edge = withBorder ? border : fill;
    // The outermost ring keeps the edge's rgb and drops only its alpha, so the fade does not shift
    // towards another colour. With soft 1, px 1 and a border of 4, the insets are -0.5, 0.5, 4 and
    // 5: solid border from 0.5 to 4, then one pixel of blending into the fill.
    stops[n++] = {-soft * 0.5f, vec4(vec3(edge), 0)};
    stops[n++] = {soft * 0.5f, edge};
    if (withBorder) {
        const float bw = std::max(borderWidth, px);
        stops[n++] = {soft * 0.5f + bw - px * 0.5f, border};
        stops[n++] = {soft * 0.5f + bw + px * 0.5f, fill};
    }

    // Kept per thread so their capacity is reused; the contents last only until the next call on
    // the same thread.
    static thread_local std::vector<DrawVertex> verts;
    static thread_local std::vector<std::uint32_t> idx;
    verts.clear();
    idx.clear();
    const int perRing = 4 * (seg + 1);
    const vec2 lo = r.min(), hi = r.max(), mid = r.center();
    for (int s = 0; s < n; ++s) {
        const float t = stops[s].inset;
        // With rad 10, inset -0.5 keeps the corner centre at 10 and uses radius 10.5, while inset
        // 12 moves the centre to 12 with radius 0, a sharp corner. Clamping to mid stops deep
        // rings from crossing over in small boxes.
        const float inset = std::max(rad, t), radius = std::max(rad - t, 0.0f);
        // corner centres: top-right, top-left, bottom-left, bottom-right (y up)
        const vec2 c[4] = {{std::max(hi.x - inset, mid.x), std::max(hi.y - inset, mid.y)},
                           {std::min(lo.x + inset, mid.x), std::max(hi.y - inset, mid.y)},
                           {std::min(lo.x + inset, mid.x), std::min(lo.y + inset, mid.y)},
                           {std::max(hi.x - inset, mid.x), std::min(lo.y + inset, mid.y)}};
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= seg; ++i) {
                // Corner k covers the quarter turn from k * 90 degrees, which is why the centres
                // above start at the top right and go counter-clockwise. Every ring gets the same
                // number of points, so equal indices line up between rings.
                const float a = (k + static_cast<float>(i) / seg) * (Pi * 0.5f);
                const vec2 p = c[k] + vec2(std::cos(a), std::sin(a)) * radius;
                vec4 col = stops[s].colour;
                if (sheen > 0) {
                    // With sheen 0.5, the top edge is mixed halfway to white and the bottom edge
                    // is multiplied by 0.7; alpha is untouched.
                    const float v = (p.y - lo.y) / r.height * 2 - 1;  // -1 bottom .. 1 top
                    const vec3 rgb(col);
                    col =
                        vec4(v > 0 ? glm::mix(rgb, vec3(1), sheen * v) : rgb * (1 + sheen * v * 0.6f), col.a);
                }
                verts.push_back({apply(m, p), {0, 0}, col});
            }
    }
    for (int s = 0; s + 1 < n; ++s) {
        const auto a = static_cast<std::uint32_t>(s * perRing), b = a + static_cast<std::uint32_t>(perRing);
        for (int i = 0; i < perRing; ++i) {
            // The modulo joins the last point of a ring back to its first.
            const auto i0 = static_cast<std::uint32_t>(i), i1 = static_cast<std::uint32_t>((i + 1) % perRing);
            for (std::uint32_t q : {a + i0, a + i1, b + i1, a + i0, b + i1, b + i0}) idx.push_back(q);
        }
    }
    const auto inner = static_cast<std::uint32_t>((n - 1) * perRing);
    for (int i = 1; i + 1 < perRing; ++i)
        for (std::uint32_t q :
             {inner, inner + static_cast<std::uint32_t>(i), inner + static_cast<std::uint32_t>(i + 1)})
            idx.push_back(q);
    out.addMesh(sprite, verts.data(), verts.size(), idx.data(), idx.size());
}

}  // namespace engine::ui
