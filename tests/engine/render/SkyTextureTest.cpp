#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/BuiltinTextures.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

vec3 pixel(const Image& img, int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return vec3(p[0], p[1], p[2]) / 255.0f;
}

TEST(SkyTextureTest, TheSunShowsWhereTheSettingsPutItAndTheSkyHasNoSeam) {
    RenderSettings::reset();
    TextureStore::clear();
    auto& env = RenderSettings::state();
    env.cloudCover = 0;                                   // clouds would hide the comparison
    env.sunDirection = glm::normalize(vec3(1, 0.4f, 0));  // azimuth 0: the picture's left edge
    auto img = TextureStore::get(builtin::skyTexture());
    ASSERT_TRUE(img);
    const int w = img->width, h = img->height;
    // the row at the sun's height
    const float elev = std::asin(env.sunDirection.y);
    const int row = static_cast<int>((1.5707963f - elev) / (1.5707963f - builtin::SkyLowestElevation) * h);
    const vec3 atSun = pixel(*img, 0, row), away = pixel(*img, w / 2, row);
    EXPECT_GT(atSun.r + atSun.g + atSun.b, away.r + away.g + away.b + 0.5f);
    // the first and last columns meet round the back of the dome
    for (int y = 0; y < h; y += 8)
        EXPECT_LT(glm::length(pixel(*img, 0, y) - pixel(*img, w - 1, y)), 0.12f) << "row " << y;
    // the picture follows a change of the settings
    const unsigned before = img->version;
    env.sunDirection = glm::normalize(vec3(-1, 0.4f, 0));
    builtin::skyTexture();
    EXPECT_NE(img->version, before);
    const vec3 nowAtOldSun = pixel(*img, 0, row);
    EXPECT_LT(nowAtOldSun.r + nowAtOldSun.g + nowAtOldSun.b, atSun.r + atSun.g + atSun.b - 0.5f);
    TextureStore::clear();
    RenderSettings::reset();
}

}  // namespace
