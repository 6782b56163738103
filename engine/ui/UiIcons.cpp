/*
 * Paints icons from signed distance functions, which are negative inside a shape, zero on its edge
 * and positive outside. layersOf turns an icon into a list of shape and colour pairs, paint
 * evaluates them at each pixel centre and blends them from first to last, and iconSprite keeps the
 * result in the TextureStore under a name. The order within a list matters: the dark rim comes
 * first, and later layers hide the seams of earlier ones. Coordinates run from -1 to 1, so a shape
 * and its rim must fit in that range.
 */
#include "engine/ui/UiIcons.h"

#include <cmath>
#include <functional>
#include <vector>

namespace engine::ui {

namespace {

// Signed distances in the icon's own space: x right, y up, -1..1 across the picture.
float circle(vec2 p, vec2 c, float r) {
    return glm::length(p - c) - r;
}
// half is the full half-size including the rounding: the box is shrunk by r and the distance then
// grown by r. With half {0.44, 0.72} and r 0.24, the point {0.44, 0} gives q {0.24, -0.48} and a
// distance of 0, right on the edge.
float roundBox(vec2 p, vec2 c, vec2 half, float r) {
    vec2 q = glm::abs(p - c) - half + vec2(r);
    return glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// h is the position along a to b of the nearest point, clamped so that the ends come out round. a
// and b must differ, or the division is 0 by 0.
float capsule(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// thickness is measured to each side of r, so the band is twice as wide: r 0.64 with 0.045 covers
// 0.595 to 0.685.
float ring(vec2 p, vec2 c, float r, float thickness) {
    return std::abs(glm::length(p - c) - r) - thickness;
}
// Exact distance to a closed polygon (any winding).
float polygon(vec2 p, const std::vector<vec2>& v) {
    // d stays a squared distance until the single root at the end. v must not be empty, as its
    // first point is read at once.
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        vec2 e = v[j] - v[i], w = p - v[i];
        vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Flips the sign for each edge that a horizontal ray from p crosses, so an odd number of
        // crossings means inside. One end of the edge is tested with >= and the other with <, so a
        // corner shared by two edges is not counted twice.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
std::vector<vec2> starPoints(vec2 c, float outer, float inner) {
    std::vector<vec2> pts;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps a tenth of a turn; even points lie on the outer radius and
        // odd ones on the inner, giving five tips.
        float a = 1.5707963f + i * 0.62831853f;
        float r = i % 2 ? inner : outer;
        pts.push_back(c + vec2(std::cos(a), std::sin(a)) * r);
    }
    return pts;
}

vec4 rgb(float r, float g, float b, float a = 1) {
    return {r, g, b, a};
}
// Top-lit: brighter toward the top of the icon.
vec4 vgrad(vec4 bottom, vec4 top, vec2 p) {
    // The blend follows the height in the whole icon, not in the shape, so a small shape shows
    // only a slice of it: y 0.42 is already 0.71 of the way to top.
    return glm::mix(bottom, top, std::clamp((p.y + 1) * 0.5f, 0.0f, 1.0f));
}

// shape returns the signed distance at a point; colour returns straight alpha, which paint
// premultiplies itself.
struct Layer {
    std::function<float(vec2)> shape;
    std::function<vec4(vec2)> colour;
};

// Layers painted in order, each "over" the ones below, with one pixel of anti-aliasing.
std::shared_ptr<engine::Image> paint(const std::vector<Layer>& layers, int size) {
    auto img = std::make_shared<engine::Image>();
    img->width = img->height = size;
    img->rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    // The width of one pixel in icon units, 0.015625 at size 128; dividing a distance by it gives
    // pixels.
    const float px = 2.0f / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples pixel centres and flips y, since row 0 is the top of the picture: at size
            // 128 the first pixel is about {-0.992, 0.992}.
            vec2 p{(x + 0.5f) * px - 1, 1 - (y + 0.5f) * px};
            vec4 acc{0};  // premultiplied
            for (const Layer& l : layers) {
                // Full cover from half a pixel inside the edge, none from half a pixel outside,
                // and 0.5 exactly on it.
                float cov = std::clamp(0.5f - l.shape(p) / px, 0.0f, 1.0f);
                if (cov <= 0) continue;
                vec4 c = l.colour(p);
                float a = c.a * cov;
                acc = vec4(vec3(c) * a, a) + acc * (1 - a);
            }
            std::uint8_t* o = &img->rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            // The texture stores straight alpha, so the premultiplying is undone. Pixels with
            // almost no alpha become white instead of being divided by nearly zero.
            vec3 straight = acc.a > 1e-5f ? vec3(acc) / acc.a : vec3(1);
            for (int k = 0; k < 3; ++k)
                o[k] = static_cast<std::uint8_t>(std::lround(std::clamp(straight[k], 0.0f, 1.0f) * 255));
            o[3] = static_cast<std::uint8_t>(std::lround(std::clamp(acc.a, 0.0f, 1.0f) * 255));
        }
    return img;
}

// The dark rim every icon sits in: the silhouette grown by `w`.
Layer rim(std::function<float(vec2)> silhouette, float w = 0.08f) {
    // Subtracting w moves the edge outward by w. The rim is painted below the icon, so mainly its
    // outer band shows.
    return {[s = std::move(silhouette), w](vec2 p) { return s(p) - w; },
            [](vec2) { return rgb(0.05f, 0.04f, 0.08f, 0.85f); }};
}

const vec4 GoldLo = rgb(0.93f, 0.55f, 0.05f), GoldHi = rgb(1.0f, 0.92f, 0.42f);
const vec4 GoldDeep = rgb(0.7f, 0.4f, 0.02f);

// Each case joins its parts with std::min, the union of distances, to get the one silhouette that
// the rim surrounds.
std::vector<Layer> layersOf(Icon icon) {
    switch (icon) {
        case Icon::Star:
        case Icon::StarEmpty: {
            auto pts = starPoints({0, -0.04f}, 0.9f, 0.4f);
            // Subtracting 0.03 rounds the tips. The top one reaches -0.04 + 0.9 + 0.03 = 0.89, and
            // 0.97 with the rim, just inside the picture.
            auto star = [pts](vec2 p) { return polygon(p, pts) - 0.03f; };
            if (icon == Icon::StarEmpty)
                return {rim(star), {star, [](vec2 p) {
                                        return vgrad(rgb(0.2f, 0.23f, 0.3f), rgb(0.36f, 0.4f, 0.5f), p);
                                    }}};
            auto inner = starPoints({0, -0.04f}, 0.56f, 0.25f);
            return {rim(star),
                    {star, [](vec2 p) { return vgrad(GoldLo, GoldHi, p); }},
                    {[inner](vec2 p) { return polygon(p, inner); },
                     [](vec2 p) { return vgrad(rgb(1, 0.75f, 0.15f), rgb(1, 0.97f, 0.7f), p); }}};
        }
        case Icon::Coin: {
            auto coin = [](vec2 p) { return circle(p, {0, 0}, 0.86f); };
            std::vector<vec2> diamond{{0, 0.36f}, {0.22f, 0}, {0, -0.36f}, {-0.22f, 0}};
            return {rim(coin),
                    {coin, [](vec2 p) { return vgrad(GoldLo, GoldHi, p); }},
                    {[](vec2 p) {
                         return ring(p, {0, 0}, 0.64f, 0.045f);
                     },
                     [](vec2) { return GoldDeep; }},
                    {[diamond](vec2 p) { return polygon(p, diamond); },
                     [](vec2 p) { return vgrad(rgb(1, 0.82f, 0.3f), rgb(1, 1, 0.85f), p); }}};
        }
        case Icon::Nitro: {
            auto body = [](vec2 p) { return roundBox(p, {0, -0.12f}, {0.44f, 0.72f}, 0.24f); };
            // The cap starts at y 0.56 and the body ends at 0.60, so they overlap without a gap;
            // the body is painted later and covers the joint.
            auto cap = [](vec2 p) { return roundBox(p, {0, 0.7f}, {0.2f, 0.14f}, 0.05f); };
            auto whole = [body, cap](vec2 p) { return std::min(body(p), cap(p)); };
            std::vector<vec2> bolt{{0.1f, 0.42f},   {-0.22f, -0.1f}, {-0.01f, -0.1f},
                                   {-0.1f, -0.62f}, {0.24f, 0.04f},  {0.03f, 0.04f}};
            return {rim(whole),
                    {cap, [](vec2 p) { return vgrad(rgb(0.45f, 0.5f, 0.6f), rgb(0.85f, 0.88f, 0.95f), p); }},
                    {body, [](vec2 p) { return vgrad(rgb(0.05f, 0.3f, 0.85f), rgb(0.3f, 0.75f, 1), p); }},
                    {[bolt](vec2 p) { return polygon(p, bolt); },
                     [](vec2 p) { return vgrad(rgb(1, 0.8f, 0.2f), rgb(1, 1, 0.8f), p); }}};
        }
        case Icon::Gate: {
            auto posts = [](vec2 p) {
                return std::min(roundBox(p, {-0.7f, -0.2f}, {0.1f, 0.72f}, 0.05f),
                                roundBox(p, {0.7f, -0.2f}, {0.1f, 0.72f}, 0.05f));
            };
            // The beam reaches down to y 0.32 and the posts up to 0.52; painted last, it hides
            // their tops.
            auto beam = [](vec2 p) { return roundBox(p, {0, 0.56f}, {0.9f, 0.24f}, 0.06f); };
            auto whole = [posts, beam](vec2 p) { return std::min(posts(p), beam(p)); };
            return {rim(whole),
                    {posts, [](vec2 p) { return vgrad(rgb(0.85f, 0.3f, 0.02f), rgb(1, 0.62f, 0.2f), p); }},
                    {beam, [](vec2 p) {
                         // a chequered banner, two rows
                         int cx = static_cast<int>(std::floor((p.x + 1) / 0.2f));
                         // Rows split at y 0.56 and columns are 0.2 wide. The point {0.05, 0.4} is
                         // column 5, row 0, an odd sum and so dark. floor keeps the pattern
                         // regular just below the beam's edge, where the row is -1.
                         int cy = static_cast<int>(std::floor((p.y - 0.32f) / 0.24f));
                         return (cx + cy) % 2 ? rgb(0.08f, 0.08f, 0.1f) : rgb(0.97f, 0.97f, 1);
                     }}};
        }
        case Icon::Lock: {
            auto shackle = [](vec2 p) {
                // 1e9 means no shape here, a distance so large that std::min ignores it. The half
                // ring stops at y 0.22, where the two straight legs of the same width take over.
                float arc = p.y > 0.22f ? ring(p, {0, 0.22f}, 0.4f, 0.1f) : 1e9f;
                return std::min({arc, capsule(p, {-0.4f, 0.22f}, {-0.4f, -0.1f}, 0.1f),
                                 capsule(p, {0.4f, 0.22f}, {0.4f, -0.1f}, 0.1f)});
            };
            // Its top is at y 0.10 while the legs end at -0.2, so the body, painted after the
            // shackle, hides their ends.
            auto body = [](vec2 p) { return roundBox(p, {0, -0.38f}, {0.62f, 0.48f}, 0.14f); };
            auto whole = [shackle, body](vec2 p) { return std::min(shackle(p), body(p)); };
            auto hole = [](vec2 p) {
                return std::min(circle(p, {0, -0.28f}, 0.12f),
                                roundBox(p, {0, -0.5f}, {0.05f, 0.16f}, 0.03f));
            };
            return {
                rim(whole),
                {shackle, [](vec2 p) { return vgrad(rgb(0.5f, 0.55f, 0.64f), rgb(0.85f, 0.88f, 0.95f), p); }},
                {body, [](vec2 p) { return vgrad(GoldLo, GoldHi, p); }},
                {hole, [](vec2) { return rgb(0.12f, 0.08f, 0.05f); }}};
        }
        case Icon::Trophy: {
            // std::max intersects two shapes: the circle is cut flat at y 0.8, which leaves a bowl
            // from 0.04 up to there.
            auto bowl = [](vec2 p) { return std::max(circle(p, {0, 0.62f}, 0.58f), p.y - 0.8f); };
            auto handles = [](vec2 p) {
                // Only the part of the ring beyond x -0.5 is kept, so it does not show as a full
                // circle across the bowl.
                float l = p.x < -0.5f ? ring(p, {-0.56f, 0.5f}, 0.22f, 0.065f) : 1e9f;
                float r = p.x > 0.5f ? ring(p, {0.56f, 0.5f}, 0.22f, 0.065f) : 1e9f;
                return std::min(l, r);
            };
            auto stand = [](vec2 p) {
                return std::min({roundBox(p, {0, -0.2f}, {0.09f, 0.26f}, 0.02f),
                                 roundBox(p, {0, -0.5f}, {0.28f, 0.08f}, 0.03f),
                                 roundBox(p, {0, -0.7f}, {0.46f, 0.13f}, 0.05f)});
            };
            auto whole = [bowl, handles, stand](vec2 p) { return std::min({bowl(p), handles(p), stand(p)}); };
            auto pts = starPoints({0, 0.36f}, 0.22f, 0.1f);
            return {rim(whole),
                    {whole, [](vec2 p) { return vgrad(GoldLo, GoldHi, p); }},
                    {[](vec2 p) {
                         // The same box as the lowest part of stand, painted again in brown over
                         // the gold; change both together.
                         return roundBox(p, {0, -0.7f}, {0.46f, 0.13f}, 0.05f);
                     },
                     [](vec2) { return rgb(0.35f, 0.2f, 0.08f); }},
                    {[pts](vec2 p) { return polygon(p, pts); }, [](vec2) { return rgb(1, 0.98f, 0.8f); }}};
        }
        case Icon::Clock: {
            auto face = [](vec2 p) { return circle(p, {0, 0}, 0.86f); };
            return {rim(face),
                    {face, [](vec2 p) { return vgrad(rgb(0.1f, 0.6f, 0.9f), rgb(0.3f, 0.88f, 1), p); }},
                    {[](vec2 p) {
                         return circle(p, {0, 0}, 0.66f);
                     },
                     [](vec2) { return rgb(0.96f, 0.97f, 1); }},
                    {[](vec2 p) {
                         return std::min(capsule(p, {0, 0}, {0, 0.5f}, 0.07f),
                                         capsule(p, {0, 0}, {0.34f, -0.12f}, 0.07f));
                     },
                     [](vec2) { return rgb(0.08f, 0.1f, 0.16f); }}};
        }
        case Icon::Speed: {
            // Keeps the upper half of the ring, centred at y -0.3, where the needle also pivots.
            auto dial = [](vec2 p) { return p.y > -0.3f ? ring(p, {0, -0.3f}, 0.72f, 0.13f) : 1e9f; };
            auto needle = [](vec2 p) { return capsule(p, {0, -0.3f}, {0.42f, 0.3f}, 0.08f); };
            auto whole = [dial, needle](vec2 p) {
                return std::min({dial(p), needle(p), circle(p, {0, -0.3f}, 0.16f)});
            };
            return {rim(whole),
                    {dial, [](vec2 p) { return p.x > 0.3f ? rgb(1, 0.4f, 0.2f) : rgb(0.3f, 0.88f, 1); }},
                    {[needle](vec2 p) {
                         return std::min(needle(p), circle(p, {0, -0.3f}, 0.16f));
                     },
                     [](vec2) { return rgb(0.97f, 0.98f, 1); }}};
        }
    }
    // A value outside the enum has no layers, so paint returns a fully transparent picture.
    return {};
}

}  // namespace

// These strings become part of the texture names, so changing one changes the key under which
// iconSprite stores the picture.
const char* iconName(Icon icon) {
    switch (icon) {
        case Icon::Star:
            return "star";
        case Icon::StarEmpty:
            return "star-empty";
        case Icon::Coin:
            return "coin";
        case Icon::Nitro:
            return "nitro";
        case Icon::Gate:
            return "gate";
        case Icon::Lock:
            return "lock";
        case Icon::Trophy:
            return "trophy";
        case Icon::Clock:
            return "clock";
        case Icon::Speed:
            return "speed";
    }
    return "unknown";
}

std::shared_ptr<engine::Image> paintIcon(Icon icon, int size) {
    return paint(layersOf(icon), size);
}

std::string iconSprite(Icon icon) {
    std::string name = std::string("ui/icon/") + iconName(icon);
    // Painting runs every layer for 16384 pixels at the default size, so it is done only when the
    // store has no texture of that name.
    if (!TextureStore::get(name)) TextureStore::put(name, paintIcon(icon));
    return name;
}

}  // namespace engine::ui
