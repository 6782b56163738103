/*
 * Decides how a world's tracks look and draws the pictures for their surfaces in code. A world
 * name, given directly or found through a track's entry in worlds.json, becomes a WorldLook, which
 * applySky copies into the shared render settings. The texture functions each hand a colour
 * function to make, which fills an image pixel by pixel and stores it under a fixed name; a later
 * call finds the name and skips the drawing. The patterns come from an integer hash, smoothed into
 * noise that repeats at the picture's edges, so the same picture results on each run.
 */
#include "game/content/TrackLook.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/core/DesignData.h"

namespace game::content {

using engine::vec3;
using engine::vec4;

// Starts from the struct's defaults and overrides just what differs, so Airport and Canal keep the
// default zenith and ambient colours. The name is stored as given even when unknown, and the
// scenery rules compare against it later.
WorldLook worldLook(const std::string& world) {
    WorldLook l;
    l.world = world;
    if (world == "Desert") {
        l.ground = WorldLook::Ground::Sand;
        l.skyTop = {0.36f, 0.58f, 0.88f, 1};
        l.skyHorizon = {0.9f, 0.84f, 0.72f, 1};
        l.ambient = {0.55f, 0.5f, 0.45f, 1};
        l.cloudCover = 0.15f;
    } else if (world == "Airport" || world == "Canal") {
        l.ground = WorldLook::Ground::Concrete;
        l.skyHorizon = {0.78f, 0.82f, 0.88f, 1};
        l.cloudCover = 0.55f;
    } else if (world == "Lake Shore") {
        l.skyTop = {0.26f, 0.5f, 0.84f, 1};
        l.skyHorizon = {0.7f, 0.82f, 0.92f, 1};
        l.cloudCover = 0.5f;
    }
    return l;
}

WorldLook worldLookForTrack(const std::string& track) {
    const std::string path = design::contentDirectory() + "/worlds.json";
    try {
        std::ifstream in(path);
        // A file that cannot be opened falls back without a log line; malformed JSON, a missing
        // key or a field of the wrong type throws and is logged below.
        if (!in) return worldLook("Race Park");
        auto j = nlohmann::json::parse(in);
        for (const auto& w : j.at("worlds"))
            for (const auto& t : w.at("tracks"))
                if (t.value("sceneNameToLoad", std::string()) == track)
                    return worldLook(w.value("worldName", std::string()));
    } catch (const std::exception& e) {
        // the world list's own reader reports its faults; the track only loses its world's look
        engine::Log::warning(path + ": " + e.what());
    }
    return worldLook("Race Park");
}

void applySky(const WorldLook& look, const vec3& sunForward) {
    auto& env = engine::RenderSettings::state();
    env.skyColor = look.skyTop;
    env.skyHorizonColor = look.skyHorizon;
    env.ambientLight = look.ambient;
    env.fog = true;
    env.fogMode = engine::RenderSettings::FogMode::Linear;
    env.fogColor = look.skyHorizon;
    env.fogStartDistance = look.fogStart;
    env.fogEndDistance = look.fogEnd;
    env.cloudCover = look.cloudCover;
    // a race camera looks along the road: a sun at its true height would never be seen
    vec3 toSun = -sunForward;
    vec3 flat(toSun.x, 0, toSun.z);
    // A sun straight overhead has no horizontal direction to keep, so +z stands in and normalising
    // a zero vector is avoided.
    flat = glm::length(flat) > 1e-4f ? glm::normalize(flat) : vec3(0, 0, 1);
    // The horizontal part has length 1, so a rise of 0.32 puts the sun about 18 degrees above the
    // horizon whatever its true height.
    env.sunDirection = glm::normalize(flat + vec3(0, 0.32f, 0));
}

namespace {

// Scrambles a cell's coordinates and seed into a repeatable value from 0 to 1. Unsigned arithmetic
// is needed because the products overflow on purpose.
float hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}
// value noise repeating every `period` cells both ways, so the pictures tile
float noise(float x, float y, int period, int seed) {
    // floor, not a plain cast, keeps the cell right for negative coordinates too, where a cast
    // would round towards zero.
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int xi, int yi) {
        // Taking the remainder twice brings negative cells into range as well: with a period of
        // 16, cell 16 reads cell 0 and cell -1 reads cell 15.
        return hash(((xi % period) + period) % period, ((yi % period) + period) % period, seed);
    };
    return glm::mix(glm::mix(at(x0, y0), at(x0 + 1, y0), fx),
                    glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx), fy);
}
// Adds octaves of noise, each twice as fine and half as strong. The period doubles along with the
// frequency, so each octave still tiles; dividing by the summed weights (0.875 for three octaves)
// keeps the result within 0 to 1.
float fbm(float u, float v, int cells, int octaves, int seed) {
    float f = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        f += amp * noise(u * cells, v * cells, cells, seed + o);
        norm += amp;
        cells *= 2;
        amp *= 0.5f;
    }
    return f / norm;
}

// u, v in [0, 1) at the pixel's centre
std::string make(const std::string& name, int w, int h, const std::function<vec3(float, float)>& pixel) {
    // The name is the cache key: a picture already stored under it is returned without calling
    // pixel, so two different pictures must not share a name.
    if (engine::TextureStore::get(name)) return name;
    auto img = std::make_shared<engine::Image>();
    img->width = w;
    img->height = h;
    img->rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            vec3 c = pixel((x + 0.5f) / w, (y + 0.5f) / h);
            std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            // Colours may run past 1 after grain and highlights; without the clamp, 1.05 would
            // become 268 and wrap round in the byte.
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>(std::lround(engine::math::clamp01(c[k]) * 255));
            p[3] = 255;
        }
    engine::TextureStore::put(name, img);
    return name;
}

float asphaltGrain(float u, float v) {
    // the road picture is 14 m x 10 m on a 256 x 256 picture; the grain is square-ish in metres
    return 0.6f * fbm(u, v, 16, 3, 11) + 0.4f * hash(static_cast<int>(u * 256), static_cast<int>(v * 256), 5);
}

}  // namespace

std::string asphaltTexture() {
    return make("Track/Asphalt", 256, 256, [](float u, float v) {
        float g = asphaltGrain(u, v);
        vec3 c = vec3(0.2f, 0.2f, 0.21f) + vec3(0.1f) * (g - 0.5f);
        // tyre-worn lanes run a shade darker
        float lane = std::abs(std::fmod(u * 2.0f, 1.0f) - 0.5f);
        // lane is the distance from the middle of its half of the road, so the peak at 0.22 falls
        // on four tracks: u = 0.14, 0.36, 0.64 and 0.86. The reversed edges make the weight 1 on a
        // track and 0 from 0.15 away.
        c *= 1.0f - 0.08f * glm::smoothstep(0.15f, 0.0f, std::abs(lane - 0.22f));
        float paint = 0;
        if (u < 0.035f && u > 0.012f) paint = 1;  // edge lines
        if (u > 0.965f && u < 0.988f) paint = 1;
        if (std::abs(u - 0.5f) < 0.009f && v < 0.5f) paint = 1;  // dashed centre line, 5 m on, 5 m off
        vec3 white = vec3(0.86f) + vec3(0.06f) * (g - 0.5f);
        // The paint covers between 85 and 100 percent depending on the grain, so some asphalt
        // shows through and the lines look worn.
        return glm::mix(c, white, paint * (0.85f + 0.15f * g));
    });
}

std::string kerbTexture() {
    return make("Track/Kerb", 32, 128, [](float u, float v) {
        bool red = std::fmod(v * 4.0f, 1.0f) < 0.5f;  // 1.25 m blocks
        vec3 c = red ? vec3(0.78f, 0.1f, 0.08f) : vec3(0.92f, 0.92f, 0.9f);
        c *= 0.92f + 0.08f * hash(static_cast<int>(u * 32), static_cast<int>(v * 128), 3);
        // The sine is 0 at both edges and 1 in the middle, so the brightness rises from 0.85 to 1
        // across the kerb.
        return c * (0.85f + 0.15f * std::sin(u * 3.1415926f));  // rounded top
    });
}

std::string runOffTexture() {
    return make("Track/RunOff", 64, 256, [](float u, float v) {
        float g = fbm(u, v, 8, 3, 21);
        vec3 c = vec3(0.4f, 0.38f, 0.35f) + vec3(0.12f) * (g - 0.5f);
        c += vec3(0.1f) * (hash(static_cast<int>(u * 64), static_cast<int>(v * 256), 9) - 0.5f);
        return c;
    });
}

std::string barrierTexture() {
    return make("Track/Barrier", 64, 256, [](float u, float v) {
        // u runs across the wall strip; the panels are 2.5 m long, with a dark joint between
        float g = fbm(u, v, 8, 3, 31);
        vec3 c = vec3(0.78f, 0.78f, 0.76f) + vec3(0.1f) * (g - 0.5f);
        float along = std::fmod(v * 4.0f, 1.0f);
        if (along < 0.02f) c *= 0.55f;
        bool band = std::abs(u - 0.5f) < 0.16f;
        // Set after the joint's darkening, so the band runs unbroken over the joints.
        if (band) c = (std::fmod(v * 8.0f, 1.0f) < 0.5f) ? vec3(0.8f, 0.12f, 0.1f) : vec3(0.94f);
        return c;
    });
}

std::string groundTexture(WorldLook::Ground ground) {
    switch (ground) {
        case WorldLook::Ground::Sand:
            return make("Track/Ground/Sand", 256, 256, [](float u, float v) {
                float dunes = fbm(u, v, 4, 3, 41);
                // 40 whole waves along v, bent by noise that itself tiles, leave no seam where the
                // picture repeats.
                float ripple = 0.5f + 0.5f * std::sin((v * 40 + dunes * 6) * 6.2831853f);
                vec3 c = glm::mix(vec3(0.78f, 0.64f, 0.42f), vec3(0.9f, 0.78f, 0.55f), dunes);
                return c * (0.93f + 0.07f * ripple) +
                       vec3(0.05f) * (hash(int(u * 256), int(v * 256), 4) - 0.5f);
            });
        case WorldLook::Ground::Concrete:
            return make("Track/Ground/Concrete", 256, 256, [](float u, float v) {
                float g = fbm(u, v, 8, 4, 51);
                vec3 c = vec3(0.56f, 0.56f, 0.54f) + vec3(0.12f) * (g - 0.5f);
                // 4 m slabs with their joints
                float ju = std::fmod(u * 4, 1.0f), jv = std::fmod(v * 4, 1.0f);
                if (ju < 0.015f || jv < 0.015f) c *= 0.7f;
                return c;
            });
        case WorldLook::Ground::Grass:
        default:
            return make("Track/Ground/Grass", 256, 256, [](float u, float v) {
                float patches = fbm(u, v, 4, 3, 61);
                float blades = hash(int(u * 256), int(v * 256), 7);
                vec3 dark(0.22f, 0.42f, 0.1f), light(0.42f, 0.62f, 0.16f);
                vec3 c = glm::mix(dark, light, glm::smoothstep(0.3f, 0.7f, patches));
                // mowing stripes, 4 m wide
                c *= 0.94f + 0.06f * (std::fmod(u * 4, 1.0f) < 0.5f ? 1.0f : -1.0f);
                return c * (0.88f + 0.24f * blades);
            });
    }
}

std::string rippleTexture() {
    return make("Track/WaterRipples", 128, 128, [](float u, float v) {
        // crossing wave trains bent by tiling noise, whole waves across the picture so it tiles
        const float tau = 6.2831853f;
        float n = fbm(u, v, 4, 3, 71), m = fbm(u, v, 8, 2, 73);
        // w stays within -1 to 1, since the weights 0.5, 0.3 and 0.2 add up to 1.
        float w = 0.5f * std::sin(((u * 2 + v * 3) * 2 + 1.6f * n) * tau) +
                  0.3f * std::sin(((u * -3 + v * 1) * 2 + 1.2f * m) * tau) + 0.2f * (m - 0.5f) * 2;
        // The sixth power leaves just the tops bright: w = 0.9 gives 0.53, while w = 0.5 gives
        // 0.016.
        float crest = std::pow(std::max(0.0f, w), 6.0f);
        return vec3(0.5f + 0.16f * w + 0.45f * crest);
    });
}

void animateWater(engine::Material& water) {
    water.setTextureScroll("_MainTex", {0.012f, 0.02f});  // the picture tiles every 18 m: ~0.4 m/s
    water.setTexture("_DetailTex", rippleTexture());
    water.setTextureScale("_DetailTex", {2.6f, 2.6f});
    // The signs oppose the first picture's scroll, so the two layers slide across each other
    // instead of moving as one sheet.
    water.setTextureScroll("_DetailTex", {-0.05f, 0.035f});
}

}  // namespace game::content
