/*
 * Draws textures pixel by pixel into RGBA images and files them in the TextureStore under fixed
 * names, which are what callers get back. The small ones share ensure(), which draws when the
 * store lacks the name. The sky depends on scene settings, so it remembers those it was drawn from
 * and repaints the same Image when they change, raising its version.
 */
#include "engine/render/BuiltinTextures.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

namespace engine::builtin {
namespace {
// Calls pixel with the pixel's centre scaled to -1..1, the first row being at the negative end. At
// size 64 the first column gets 0.5 / 64 * 2 - 1 = -0.984 and the last 0.984; a 1x1 image gets 0.
// An image already stored under the name is kept as it is.
template <class F>
std::string ensure(const char* name, int size, F&& pixel) {
    if (!TextureStore::get(name)) {
        auto img = std::make_shared<Image>();
        img->width = img->height = size;
        img->rgba.resize(size * size * 4);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                vec4 c = pixel((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1);
                // Clamping first keeps the rounded value within a byte: 0.5 becomes 128, and
                // anything above 1 becomes 255.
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
        // Colour is white throughout and alpha alone shapes the disc: full out to radius 0.35,
        // gone at 1, so the corners are clear.
        float a = 1.0f - glm::smoothstep(0.35f, 1.0f, r);
        return vec4(1, 1, 1, a);
    });
}
std::string softParticle() {
    return ensure("Particle/Soft", 32, [](float u, float v) {
        float r = std::sqrt(u * u + v * v);
        // In the corners r exceeds 1, and a negative base with a fractional power would give NaN,
        // hence the clamp.
        float a = std::pow(math::clamp01(1.0f - r), 1.5f);
        return vec4(1, 1, 1, a);
    });
}
std::string reflectionTexture() {
    return ensure("Builtin/Reflection", 64, [](float u, float v) {
        // v runs top (-1) to bottom (+1): bright sky, a light horizon band, dark ground
        float sky = math::clamp01(-v);
        vec3 top(0.55f, 0.72f, 0.95f), horizon(0.95f, 0.97f, 1.0f), ground(0.18f, 0.18f, 0.2f);
        // The factor 3 finishes the change to ground colour a third of the way down the lower
        // half, while the sky blends over its whole half.
        vec3 c = v < 0 ? glm::mix(horizon, top, sky) : glm::mix(horizon, ground, math::clamp01(v * 3));
        return vec4(c, 1);
    });
}
namespace {
// value noise that repeats every `period` cells along x, so the sky has no seam round the horizon
float hash(int x, int y) {
    // Unsigned arithmetic wraps in a defined way, so negative cell numbers are fine too. The low
    // 16 bits give a result from 0 to 1.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
float noise(float x, float y, int period) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // This curve has zero slope at 0 and 1, which hides the cell edges.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // The remainder of a negative number is negative in C++, so the period is added and the
    // remainder taken again: with period 48, cell -1 becomes 47 and cell 48 becomes 0.
    auto at = [&](int xi, int yi) { return hash(((xi % period) + period) % period, yi); };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx),
                    glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}
}  // namespace

std::string skyTexture() {
    static RenderSettings::State drawn;
    static bool have = false;
    const auto& env = RenderSettings::state();
    // These are the settings the drawing below reads. Another one used there must be compared here
    // too, or changing it would leave the old picture.
    auto same = [](const RenderSettings::State& a, const RenderSettings::State& b) {
        return a.skyColor == b.skyColor && a.skyHorizonColor == b.skyHorizonColor &&
               a.sunDirection == b.sunDirection && a.cloudCover == b.cloudCover;
    };
    auto img = TextureStore::get("Builtin/Sky");
    // The img test forces a redraw when the store has lost the picture, even if the settings are
    // unchanged.
    if (img && have && same(drawn, env)) return "Builtin/Sky";
    drawn = env;
    have = true;
    if (!img) {
        img = std::make_shared<Image>();
        TextureStore::put("Builtin/Sky", img);
    }
    const int w = 1024, h = 256;
    img->width = w;
    img->height = h;
    // Filling with 255 sets alpha to opaque; the pixel loop writes just the three colour channels.
    img->rgba.assign(static_cast<std::size_t>(w) * h * 4, 255);
    // Normalizing a zero vector would spread NaN through the picture, so a missing direction puts
    // the sun overhead.
    const vec3 sun = glm::length(env.sunDirection) > 1e-6f ? glm::normalize(env.sunDirection) : vec3(0, 1, 0);
    const vec3 top(env.skyColor), horizon(env.skyHorizonColor);
    const float cover = math::clamp01(env.cloudCover);
    for (int y = 0; y < h; ++y) {
        // Elevation falls evenly from the zenith to SkyLowestElevation. The horizon lies at 1.5708
        // / 2.0708 = 0.76 of the height, so rows 0 to 193 are above it.
        float elev = 1.5707963f - (1.5707963f - SkyLowestElevation) * (y + 0.5f) / h;
        // Below the horizon this stays 0, so those rows keep the plain horizon colour as their
        // base.
        float se = std::sin(std::max(0.0f, elev));
        vec3 base = glm::mix(horizon, top, glm::smoothstep(0.0f, 0.7f, se));
        for (int x = 0; x < w; ++x) {
            float az = 6.2831853f * (x + 0.5f) / w;
            vec3 d(std::cos(elev) * std::cos(az), std::sin(elev), std::cos(elev) * std::sin(az));
            vec3 c = base;
            float toSun = std::max(0.0f, glm::dot(d, sun));
            // clouds: noise stretched flat towards the horizon, as a layer overhead would look
            if (elev > 0.0f && cover > 0.0f) {
                float stretch = 1.0f / (se + 0.12f);
                // The width spans 48 noise cells, the same as the starting period. Each octave
                // doubles both, so the left and right edges keep meeting.
                float nx = x * 48.0f / w, ny = elev * 9.0f * stretch;
                float f = 0, amp = 0.5f;
                int period = 48;
                for (int o = 0; o < 5; ++o) {
                    f += amp * noise(nx, ny, period);
                    nx *= 2;
                    ny *= 2;
                    period *= 2;
                    amp *= 0.5f;
                }
                // More cover lowers the threshold: at 0.5, clouds begin where f is 0.5 and are
                // full at 0.8. The second factor fades them out close to the horizon.
                float density = glm::smoothstep(1.0f - cover, 1.15f - cover * 0.7f, f) *
                                glm::smoothstep(0.02f, 0.12f, elev);
                vec3 cloud = glm::mix(vec3(0.78f, 0.8f, 0.84f), vec3(1.0f), math::clamp01(f * 1.4f - 0.2f));
                cloud += vec3(0.25f, 0.2f, 0.1f) * std::pow(toSun, 6.0f);
                c = glm::mix(c, cloud, density * 0.9f);
            }
            // the sun: a hot disc in a soft glow
            c += vec3(1.0f, 0.9f, 0.7f) * (0.35f * std::pow(toSun, 24.0f) + 0.25f * std::pow(toSun, 400.0f));
            // The limits are cosines: the disc is solid within about 1.3 degrees of the sun's
            // centre and ends near 1.7. Mixed in last, it shows through clouds.
            c = glm::mix(c, vec3(1.0f, 0.98f, 0.9f), glm::smoothstep(0.99955f, 0.99975f, toSun));
            std::uint8_t* px = &img->rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int k = 0; k < 3; ++k)
                px[k] = static_cast<std::uint8_t>(std::lround(math::clamp01(c[k]) * 255));
        }
    }
    // The Image object stays the same across repaints, so the version is what tells a new picture
    // from the old.
    ++img->version;
    return "Builtin/Sky";
}

// The sky is left out; it is drawn when skyTexture() is called.
void ensureAll() {
    reflectionTexture();
    whiteTexture();
    blobTexture();
    softParticle();
}

}  // namespace engine::builtin
