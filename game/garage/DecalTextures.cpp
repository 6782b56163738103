/*
 * Paints small RGBA pictures in code, one per catalogue index, and files them in the TextureStore
 * under a name built from that index. The three texture functions hand a size and a pixel function
 * to ensure, which runs it only when the store has no picture of that name. A name therefore
 * stands for one fixed picture, and callers pass only the name around. decalAspect goes the other
 * way, from a name to the stored picture's proportions.
 */
#include "game/garage/DecalTextures.h"

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace game::garage {
namespace {

using Pixel = std::function<engine::vec4(float, float)>;  // u, v in 0..1

std::string ensure(const std::string& name, int w, int h, const Pixel& pixel) {
    if (!engine::TextureStore::get(name)) {
        auto img = std::make_shared<engine::Image>();
        img->width = w;
        img->height = h;
        img->rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Sampled at pixel centres: in a 64-wide picture u runs from 0.0078 to 0.992, so
                // it never reaches 0 or 1.
                engine::vec4 c = pixel((x + 0.5f) / w, (y + 0.5f) / h);
                for (int k = 0; k < 4; ++k)
                    img->rgba[(static_cast<std::size_t>(y) * w + x) * 4 + k] =
                        static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.0f, 1.0f) * 255));
            }
        engine::TextureStore::put(name, img);
    }
    return name;
}

// Shared by side and front decals, which start at different entries: index 1 is white on the side
// and yellow on the front.
const engine::vec3 kInk[] = {{1, 1, 1}, {0.05f, 0.05f, 0.05f}, {1, 0.8f, 0.1f}, {0.1f, 0.8f, 1}};

}  // namespace

std::string wheelTexture(int index) {
    // dark rubber with index-many tread bands, so each wheel item reads differently
    return ensure("Garage/Wheel_" + std::to_string(index), 64, 64, [index](float u, float v) {
        const float bands = 2.0f + index * 2.0f;
        const bool tread = std::fmod(v * bands, 1.0f) < 0.5f;
        const float g = tread ? 0.12f : 0.05f + 0.05f * (u > 0.5f);
        return engine::vec4(g, g, g + (index % 2) * 0.04f, 1);
    });
}

// Adding 4 before the remainder keeps index 0 in range: it takes ink 3, not -1.
std::string sideDecalTexture(int index) {
    // racing stripes: index-many bands along the side, transparent between them
    const engine::vec3 ink = kInk[(index - 1 + 4) % 4];
    return ensure("Garage/SideDecal_" + std::to_string(index), 128, 32, [index, ink](float, float v) {
        const int stripes = 1 + index % 3;
        // Odd fifths, sevenths and so on are inked, which leaves a clear margin at both edges. For
        // index 1 there are 2 stripes and v * 5 runs from 0 to 5, so ink falls on 1..2 and 3..4.
        const float f = std::fmod(v * (stripes * 2 + 1), 2.0f);
        const bool on = f >= 1.0f;
        return engine::vec4(ink, on ? 1.0f : 0.0f);
    });
}

std::string frontDecalTexture(int index) {
    // a round badge, ringed
    const engine::vec3 ink = kInk[(index + 1) % 4];
    return ensure("Garage/FrontDecal_" + std::to_string(index), 64, 64, [ink](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        const float a = r < 0.42f ? 1.0f : 0.0f;
        const engine::vec3 c = r > 0.32f ? engine::vec3(0.05f) : ink;
        return engine::vec4(c, a);
    });
}

float decalAspect(const std::string& texture) {
    auto img = texture.empty() ? nullptr : engine::TextureStore::get(texture);
    return img && img->width > 0 ? static_cast<float>(img->height) / static_cast<float>(img->width) : 1.0f;
}

}  // namespace game::garage
