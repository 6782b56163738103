/*
 * Draws indexed triangles into an RGBA byte image on the CPU, command by command in list order, so
 * later ones blend over earlier ones. For each triangle it walks the pixels of the clipped
 * bounding box, derives barycentric weights from edge, and uses them to interpolate colour and
 * texture coordinates before blending.
 */
#include "engine/ui/SoftwareRaster.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
float edge(vec2 a, vec2 b, vec2 p) {
    // Twice the signed area of triangle a, b, p; the sign tells on which side of the line a-b the
    // point lies.
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

vec4 sample(const engine::Image* tex, vec2 uv) {
    // Without a usable texture the result is white, which leaves the vertex colour unchanged when
    // multiplied.
    if (!tex || tex->width <= 0 || tex->height <= 0) return vec4(1);
    // Clamped, not wrapped: u = 1 would index one past the last texel and takes the last one
    // instead.
    int x = std::clamp(static_cast<int>(uv.x * tex->width), 0, tex->width - 1);
    int y = std::clamp(static_cast<int>(uv.y * tex->height), 0, tex->height - 1);
    const std::uint8_t* p = &tex->rgba[(static_cast<std::size_t>(y) * tex->width + x) * 4];
    return vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}
}  // namespace

void rasterize(const DrawList& list, engine::Image& target) {
    // Pixel offsets below are computed from width and height, so a buffer of another size is left
    // untouched.
    if (target.rgba.size() != static_cast<std::size_t>(target.width) * target.height * 4) return;
    for (const DrawCommand& cmd : list.commands) {
        std::shared_ptr<engine::Image> tex = cmd.texture.empty() ? nullptr : TextureStore::get(cmd.texture);
        float cx0 = 0, cy0 = 0, cx1 = static_cast<float>(target.width),
              cy1 = static_cast<float>(target.height);
        if (cmd.clipped) {
            cx0 = std::max(cx0, cmd.clip.x);
            cy0 = std::max(cy0, cmd.clip.y);
            cx1 = std::min(cx1, cmd.clip.x + cmd.clip.width);
            cy1 = std::min(cy1, cmd.clip.y + cmd.clip.height);
        }
        for (std::uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) {
            const DrawVertex& a = list.vertices[list.indices[cmd.firstIndex + i]];
            const DrawVertex& b = list.vertices[list.indices[cmd.firstIndex + i + 1]];
            const DrawVertex& c = list.vertices[list.indices[cmd.firstIndex + i + 2]];
            float area = edge(a.pos, b.pos, c.pos);
            // Degenerate triangles cover nothing and would make the weights divide by almost zero.
            if (std::abs(area) < 1e-8f) continue;
            vec2 lo = glm::min(a.pos, glm::min(b.pos, c.pos)), hi = glm::max(a.pos, glm::max(b.pos, c.pos));
            // Limits are rounded outwards, then held to the target, so a pixel the clip edge only
            // partly covers is still drawn.
            int x0 = std::max(static_cast<int>(std::floor(std::max(lo.x, cx0))), 0);
            int y0 = std::max(static_cast<int>(std::floor(std::max(lo.y, cy0))), 0);
            int x1 = std::min(static_cast<int>(std::ceil(std::min(hi.x, cx1))), target.width);
            int y1 = std::min(static_cast<int>(std::ceil(std::min(hi.y, cy1))), target.height);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    vec2 p{x + 0.5f, y + 0.5f};
                    // Dividing by the signed area makes the weights positive inside the triangle
                    // for either winding.
                    float w0 = edge(b.pos, c.pos, p) / area, w1 = edge(c.pos, a.pos, p) / area;
                    float w2 = 1 - w0 - w1;
                    if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                    vec2 uv = a.uv * w0 + b.uv * w1 + c.uv * w2;
                    vec4 col = (a.color * w0 + b.color * w1 + c.color * w2) * sample(tex.get(), uv);
                    std::uint8_t* d = &target.rgba[(static_cast<std::size_t>(y) * target.width + x) * 4];
                    // Straight alpha: 100 under full white at alpha 0.5 becomes 50 + 127.5,
                    // rounded to 178.
                    for (int k = 0; k < 3; ++k)
                        d[k] =
                            static_cast<std::uint8_t>(std::lround(d[k] * (1 - col.a) + col[k] * 255 * col.a));
                    // Coverage accumulates towards 255: 128 with alpha 0.5 on top gives 191.5,
                    // stored as 192.
                    d[3] =
                        static_cast<std::uint8_t>(std::lround(std::min(255.0f, d[3] + col.a * (255 - d[3]))));
                }
        }
    }
    target.version++;
}

}  // namespace engine::ui
