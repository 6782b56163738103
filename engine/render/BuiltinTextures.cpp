#include "engine/render/BuiltinTextures.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::builtin {
namespace {
template <class F>
std::string ensure(const char* name, int size, F&& pixel) {
    if (!TextureStore::get(name)) {
        auto img = std::make_shared<Image>();
        img->width = img->height = size;
        img->rgba.resize(size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                vec4 c = pixel((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
                for (int k = 0; k < 4; ++k)
                    img->rgba[(y * size + x) * 4 + k] =
                        static_cast<std::uint8_t>(std::lround(math::clamp01(c[k]) * 255));
            }
        TextureStore::put(name, img);
    }
    return name;
}
}  // namespace

std::string whiteTexture() {
    return ensure("Builtin/White", 1, [](float, float) { return vec4(1); });
}
std::string blobTexture() {
    return ensure("Builtin/Blob", 64, [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float a = 1.0f - glm::smoothstep(0.35f, 1.0f, r);
        return vec4(1, 1, 1, a);
    });
}
std::string softParticle() {
    return ensure("Particle/Soft", 32, [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        float a = std::pow(math::clamp01(1.0f - r), 1.5f);
        return vec4(1, 1, 1, a);
    });
}
std::string reflectionTexture() {
    return ensure("Builtin/Reflection", 64, [](float u, float v) {
        // v runs top (-1) to bottom (+1): bright sky, a light horizon band, dark ground
        float sky = math::clamp01(-v);
        vec3 top(0.55f, 0.72f, 0.95f), horizon(0.95f, 0.97f, 1.0f), ground(0.18f, 0.18f, 0.2f);
        vec3 c = v < 0 ? glm::mix(horizon, top, sky) : glm::mix(horizon, ground, math::clamp01(v * 3));
        return vec4(c, 1);
    });
}
void ensureAll() {
    reflectionTexture();
    whiteTexture();
    blobTexture();
    softParticle();
}

}  // namespace engine::builtin
