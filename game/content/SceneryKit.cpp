/*
 * Paints a texture atlas in code and builds scenery geometry whose uvs point into its regions.
 * atlasTexture() fills the image by asking pixel() for each texel and keeps it in the texture
 * store under a fixed name. On the Builder side, frame() sets the origin, turn and scale that at()
 * applies, and quad() and tri() are where vertices get written; the larger shapes are put together
 * from those two. Call frame() before the shapes it should place: vertices already added stay
 * where they are.
 */
#include "game/content/SceneryKit.h"

#include <cmath>
#include <cstdint>

#include "engine/render/Texture.h"

namespace game::content::kit {

using engine::vec2;
using engine::vec3;
using engine::vec4;

namespace {

// Shifts carry high bits down and multiplications carry low bits up, so nearby inputs give
// unrelated results. Unsigned overflow wraps by definition, and 0 maps to 0.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    return h ^ (h >> 16);
}
// Gives a repeatable value from 0 to 1, both ends included, from the low 16 bits of the mix. The
// casts to unsigned let negative coordinates wrap in a defined way.
float hash(int x, int y, int seed) {
    return (mix(static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(y) * 19349663u ^
                static_cast<std::uint32_t>(seed) * 83492791u) &
            0xffff) /
           65535.0f;
}
float smoothNoise(float x, float y, int seed) {
    // floor, not a plain cast, keeps cells even below zero: -0.3 lies in cell -1 at 0.7, where a
    // cast would give cell 0.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // Eases the blend so its slope is 0 at the cell borders and no creases show: 0.25 becomes
    // 0.156, 0.5 stays 0.5.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(hash(x0, y0, seed), hash(x0 + 1, y0, seed), fx),
                    glm::mix(hash(x0, y0 + 1, seed), hash(x0 + 1, y0 + 1, seed), fx), fy);
}

// The noise below is measured in pixels, so another size would also change how coarse the patterns
// look within their regions.
constexpr int Size = 512;

vec3 pixel(int px, int py) {
    // Samples the pixel centre: pixel 0 gives 0.5 / 512, so u and v never reach 0 or 1.
    const float u = (px + 0.5f) / Size, v = (py + 0.5f) / Size;
    // The upper bounds are left out, so regions that share an edge do not both claim a pixel.
    auto in = [&](Region r) { return u >= r.u0 && u < r.u1 && v >= r.v0 && v < r.v1; };
    // Position within a region from 0 to 1, with y 0 at the top of the picture; quad() gives the
    // first two corners, the lower ones on a wall, the region's v1.
    auto local = [&](Region r) { return vec2((u - r.u0) / (r.u1 - r.u0), (v - r.v0) / (r.v1 - r.v0)); };
    // The weights add up to 1, so grain stays within 0 to 1: soft blobs about 6 pixels across plus
    // a speckle per pixel.
    const float grain = 0.55f * smoothNoise(px / 6.0f, py / 6.0f, 1) + 0.45f * hash(px, py, 2);
    if (in(Grain)) return vec3(0.86f + 0.14f * grain);
    if (in(Windows)) {
        // Four by four windows: the whole part of l picks the window and f is the place inside it.
        // l = (2.5, 1.3) is window 2, 1 at 0.5, 0.3, which is glass.
        vec2 l = local(Windows) * 4.0f;
        vec2 f = l - glm::floor(l);
        bool glass = f.x > 0.18f && f.x < 0.82f && f.y > 0.22f && f.y < 0.78f;
        if (!glass) return vec3(0.88f + 0.12f * grain);
        // glass: sky in the upper half, a lit room now and then
        float lit = hash(int(l.x), int(l.y), 9) > 0.8f ? 1.0f : 0.0f;
        vec3 c = glm::mix(vec3(0.22f, 0.3f, 0.42f), vec3(0.5f, 0.62f, 0.75f), 1.0f - f.y);
        return glm::mix(c, vec3(0.95f, 0.85f, 0.55f), lit * 0.8f);
    }
    if (in(Crowd)) {
        // six rows of seats; on each a spectator every few pixels with a shirt, a head and a gap
        vec2 l = local(Crowd);
        float row = l.y * 6.0f;
        int ri = int(row);
        float fr = row - ri;
        // 64 seats to a row, each row shifted 0.37 of a seat further so the heads do not line up
        // in columns.
        float across = l.x * 64.0f + ri * 0.37f;
        int seat = int(across);
        float fs = across - seat;
        vec3 seatColour = vec3(0.2f, 0.24f, 0.32f) * (0.9f + 0.1f * grain);
        if (hash(seat, ri, 4) < 0.12f) return seatColour;  // an empty seat
        // Empty seat, shirt and skin use different seeds, so one does not predict another. The
        // shirt limits are cumulative: 0.7 is past 0.6 and below 0.75, so it gives white.
        float h = hash(seat, ri, 5);
        vec3 shirt = h < 0.2f    ? vec3(0.85f, 0.15f, 0.12f)
                     : h < 0.4f  ? vec3(0.95f, 0.9f, 0.2f)
                     : h < 0.6f  ? vec3(0.15f, 0.4f, 0.85f)
                     : h < 0.75f ? vec3(0.95f)
                     : h < 0.9f  ? vec3(0.2f, 0.65f, 0.3f)
                                 : vec3(0.95f, 0.5f, 0.1f);
        float skinH = hash(seat, ri, 6);
        vec3 skin = glm::mix(vec3(0.95f, 0.78f, 0.62f), vec3(0.45f, 0.3f, 0.2f), skinH);
        float dx = fs - 0.5f;
        // The head is an ellipse about 0.35 of a seat to either side and 0.11 of a row up and
        // down, centred at 0.28; the body starts below it at 0.42.
        if (fr > 0.15f && fr < 0.42f && dx * dx * 4 + (fr - 0.28f) * (fr - 0.28f) * 40 < 0.5f) return skin;
        if (fr >= 0.42f && fr < 0.9f && std::abs(dx) < 0.36f) return shirt * (0.85f + 0.15f * grain);
        return seatColour;
    }
    if (in(Corrugated)) {
        vec2 l = local(Corrugated);
        // 24 ridges across the region; ridge runs from 0 to 1, so the grey stays between 0.72 and
        // 0.98.
        float ridge = 0.5f + 0.5f * std::sin(l.x * 6.2831853f * 24);
        return vec3(0.72f + 0.2f * ridge + 0.06f * grain);
    }
    if (in(AdOne) || in(AdTwo)) {
        const bool one = in(AdOne);
        vec2 l = local(one ? AdOne : AdTwo);
        vec3 bg = one ? vec3(0.9f, 0.16f, 0.12f) : vec3(0.1f, 0.28f, 0.75f);
        vec3 fg = one ? vec3(1.0f, 0.92f, 0.2f) : vec3(1.0f);
        if (l.y < 0.08f || l.y > 0.92f) return vec3(0.95f);
        // chevrons pointing the way the cars go, and a chequered tag
        float chev = std::fmod(l.x * 8.0f + std::abs(l.y - 0.5f) * 2.0f, 1.0f);
        // Adding the distance from mid height makes a stripe reach furthest along x in the middle,
        // which forms the point. At x 0.5 and mid height the sum is 4.0, phase 0, so the stripe
        // colour is used.
        if (l.x < 0.55f && chev < 0.35f) return fg;
        if (l.x > 0.62f && l.x < 0.95f && l.y > 0.25f && l.y < 0.75f) {
            // Splits the tag into 8 by 3 squares; an odd sum of column and row is dark.
            int cx = int((l.x - 0.62f) / 0.33f * 8), cy = int((l.y - 0.25f) / 0.5f * 3);
            return ((cx + cy) & 1) ? vec3(0.05f) : vec3(0.97f);
        }
        return bg * (0.92f + 0.08f * grain);
    }
    if (in(Chequer)) {
        vec2 l = local(Chequer) * 8.0f;
        return ((int(l.x) + int(l.y)) & 1) ? vec3(0.06f) : vec3(0.96f);
    }
    if (in(Leaves)) {
        float clump = smoothNoise(px / 5.0f, py / 5.0f, 3);
        // Halving the integer pixel position gives one value per 2 by 2 block, a coarser speckle
        // than grain.
        float leaf = hash(px / 2, py / 2, 8);
        return vec3(0.62f + 0.38f * (0.6f * clump + 0.4f * leaf));
    }
    if (in(Stripes)) {
        vec2 l = local(Stripes);
        // x + y is constant along a diagonal, so the bands slant; half of each band is light.
        return std::fmod((l.x + l.y) * 4.0f, 1.0f) < 0.5f ? vec3(0.97f) : vec3(0.55f);
    }
    if (in(Lights)) {
        vec2 l = local(Lights);
        float cx = l.x * 5.0f;
        // Five lamps side by side. y is doubled, so the 0.4 radius covers 0.08 of the region's
        // width and 0.2 of its height to each side of a lamp's centre.
        vec2 d(cx - std::floor(cx) - 0.5f, (l.y - 0.5f) * 2.0f);
        return glm::dot(d, d) < 0.16f ? vec3(0.95f, 0.12f, 0.08f) : vec3(0.08f);
    }
    return vec3(1.0f);
}

}  // namespace

std::string atlasTexture() {
    const std::string name = "Scenery/Atlas";
    // The atlas is painted only when the store has no image under this name; otherwise the name is
    // enough.
    if (engine::TextureStore::get(name)) return name;
    auto img = std::make_shared<engine::Image>();
    img->width = img->height = Size;
    img->rgba.resize(Size * Size * 4);
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            // Clamped before the conversion to bytes, since a value above 1 would not fit; 0.5
            // rounds to 128.
            vec3 c = glm::clamp(pixel(x, y), vec3(0), vec3(1));
            std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(y) * Size + x) * 4];
            for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(std::lround(c[k] * 255));
            p[3] = 255;
        }
    engine::TextureStore::put(name, img);
    return name;
}

void Builder::frame(const vec3& origin, float yawDeg, float scale) {
    origin_ = origin;
    float a = yawDeg * 0.017453293f;
    c_ = std::cos(a);
    s_ = std::sin(a);
    scale_ = scale;
}

vec3 Builder::at(const vec3& p) const {
    // Scales, then turns about y, then moves, so the origin itself is not scaled. With a yaw of 90
    // and a scale of 2, local (0, 0, 1) lands at origin + (2, 0, 0).
    vec3 q = p * scale_;
    return origin_ + vec3(q.x * c_ + q.z * s_, q.y, -q.x * s_ + q.z * c_);
}

void Builder::quad(const vec3& a, const vec3& b, const vec3& c, const vec3& d, const vec4& color, Region r) {
    // the face is seen where cross(b - a, c - a) points; seen from there b is left of a, so the
    // picture runs from b to a
    vec3 A = at(a), B = at(b), C = at(c), D = at(d);
    // Taken from the placed corners, so the normal already includes the turn. Only the first three
    // corners count, so d should lie in their plane. A collapsed face gets an upward normal.
    vec3 n = glm::cross(B - A, C - A);
    n = glm::length(n) > 1e-9f ? glm::normalize(n) : vec3(0, 1, 0);
    auto base = static_cast<std::uint32_t>(m_.positions.size());
    m_.positions.insert(m_.positions.end(), {A, B, C, D});
    m_.normals.insert(m_.normals.end(), 4, n);
    m_.colors.insert(m_.colors.end(), 4, color);
    m_.uvs.insert(m_.uvs.end(), {vec2(r.u1, r.v1), vec2(r.u0, r.v1), vec2(r.u0, r.v0), vec2(r.u1, r.v0)});
    // Sub-mesh 0 has to exist already; it is not created here.
    auto& idx = m_.subMeshes[0].indices;
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void Builder::tri(const vec3& a, const vec3& b, const vec3& c, const vec4& color, Region r) {
    vec3 A = at(a), B = at(b), C = at(c);
    vec3 n = glm::cross(B - A, C - A);
    n = glm::length(n) > 1e-9f ? glm::normalize(n) : vec3(0, 1, 0);
    auto base = static_cast<std::uint32_t>(m_.positions.size());
    m_.positions.insert(m_.positions.end(), {A, B, C});
    m_.normals.insert(m_.normals.end(), 3, n);
    m_.colors.insert(m_.colors.end(), 3, color);
    // The third corner takes the middle of the region's top edge, so the picture narrows towards
    // it.
    m_.uvs.insert(m_.uvs.end(), {vec2(r.u0, r.v1), vec2(r.u1, r.v1), vec2((r.u0 + r.u1) / 2, r.v0)});
    auto& idx = m_.subMeshes[0].indices;
    idx.insert(idx.end(), {base, base + 1, base + 2});
}

void Builder::box(const vec3& base, const vec3& size, const vec4& color, Region r) {
    boxFaces(base, size, color, r, true);
}
// Leaves the two z ends open, which suits pieces laid end to end along z.
void Builder::rail(const vec3& base, const vec3& size, const vec4& color, Region r) {
    boxFaces(base, size, color, r, false);
}
void Builder::boxFaces(const vec3& base, const vec3& size, const vec4& color, Region r, bool ends) {
    vec3 h = size * 0.5f;
    // base is the middle of the underside, so a box placed at ground height stands on the ground.
    // No bottom face is made.
    vec3 c = base + vec3(0, h.y, 0);
    vec3 b[4] = {c + vec3(-h.x, -h.y, -h.z), c + vec3(h.x, -h.y, -h.z), c + vec3(h.x, -h.y, h.z),
                 c + vec3(-h.x, -h.y, h.z)};
    vec3 t[4] = {c + vec3(-h.x, h.y, -h.z), c + vec3(h.x, h.y, -h.z), c + vec3(h.x, h.y, h.z),
                 c + vec3(-h.x, h.y, h.z)};
    if (ends) {
        quad(b[3], b[2], t[2], t[3], color, r);  // +z
        quad(b[1], b[0], t[0], t[1], color, r);  // -z
    }
    quad(b[2], b[1], t[1], t[2], color, r);  // +x
    quad(b[0], b[3], t[3], t[0], color, r);  // -x
    quad(t[0], t[3], t[2], t[1], color * vec4(0.92f, 0.92f, 0.92f, 1), r);
}

void Builder::tiledBox(const vec3& base, const vec3& size, const vec4& color, Region sides, float tile,
                       Region top) {
    vec3 h = size * 0.5f;
    auto face = [&](vec3 origin, vec3 along, float width) {
        // whole tiles across the face and up it; a part tile at the end shows part of the region
        const int nx = std::max(1, static_cast<int>(std::ceil(width / tile - 0.01f)));
        const int ny = std::max(1, static_cast<int>(std::ceil(size.y / tile - 0.01f)));
        // Tiles are resized to fill the face exactly, each showing the whole region: a width of 10
        // with tile 4 gives 3 tiles of 3.33. The 0.01 slack stops a tiny excess from adding a
        // tile, so 8.02 still gives 2. At least one tile is kept, which avoids dividing by 0; tile
        // itself must be above 0.
        const float tw = width / nx, th = size.y / ny;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                // origin is the face's lower corner on the left as seen from outside, and along
                // runs to the right, which turns the quads outward.
                vec3 p0 = origin + along * (tw * i) + vec3(0, th * j, 0);
                vec3 p1 = p0 + along * tw;
                quad(p0, p1, p1 + vec3(0, th, 0), p0 + vec3(0, th, 0), color, sides);
            }
    };
    face(base + vec3(-h.x, 0, h.z), vec3(1, 0, 0), size.x);   // +z face
    face(base + vec3(h.x, 0, -h.z), vec3(-1, 0, 0), size.x);  // -z
    face(base + vec3(h.x, 0, h.z), vec3(0, 0, -1), size.z);   // +x
    face(base + vec3(-h.x, 0, -h.z), vec3(0, 0, 1), size.z);  // -x
    vec3 y(0, size.y, 0);
    // The top is a single quad with its region stretched over it, darkened to 0.8 with alpha
    // unchanged.
    quad(base + y + vec3(-h.x, 0, -h.z), base + y + vec3(-h.x, 0, h.z), base + y + vec3(h.x, 0, h.z),
         base + y + vec3(h.x, 0, -h.z), color * vec4(0.8f, 0.8f, 0.8f, 1), top);
}

void Builder::cone(const vec3& base, float r0, float r1, float height, int sides, const vec4& color, Region r,
                   bool cap) {
    for (int i = 0; i < sides; ++i) {
        float a0 = 6.2831853f * i / sides, a1 = 6.2831853f * (i + 1) / sides;
        vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
        vec3 p0 = base + d0 * r0, p1 = base + d1 * r0;
        vec3 q0 = base + d0 * r1 + vec3(0, height, 0), q1 = base + d1 * r1 + vec3(0, height, 0);
        // A top radius below 0.001 counts as a point: q0 and q1 would nearly coincide, so one
        // triangle replaces the quad.
        if (r1 < 1e-3f)
            tri(p0, p1, q0, color, r);
        else
            quad(p0, p1, q1, q0, color, r);
    }
    // Closes the top with a fan from ring(0), sides - 2 triangles in all: 8 sides take 6. A
    // pointed cone has nothing to close, and the underside stays open.
    if (cap && r1 >= 1e-3f)
        for (int i = 1; i + 1 < sides; ++i) {
            auto ring = [&](int k) {
                float a = 6.2831853f * k / sides;
                return base + vec3(std::sin(a) * r1, height, std::cos(a) * r1);
            };
            tri(ring(0), ring(i), ring(i + 1), color * vec4(0.9f, 0.9f, 0.9f, 1), r);
        }
}

void Builder::panel(const vec3& center, float width, float height, const vec4& color, Region r,
                    bool twoSided) {
    vec3 hw(width / 2, 0, 0), hh(0, height / 2, 0);
    quad(center - hw - hh, center + hw - hh, center + hw + hh, center - hw + hh, color, r);  // faces +z
    // The back is a second quad with left and right swapped, so it faces -z and its picture is not
    // mirrored relative to the front.
    if (twoSided) quad(center + hw - hh, center - hw - hh, center - hw + hh, center + hw + hh, color, r);
}

}  // namespace game::content::kit
