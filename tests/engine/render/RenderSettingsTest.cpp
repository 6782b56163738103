/*
 * Covers the global render state: quality levels, render settings, the texture store and the
 * renderer in headless mode. These are shared by the whole process, not owned by a scene, so one
 * test checks that Engine::reset() puts them back to their defaults. The last test starts the
 * headless renderer, steps frames through it and stops it again.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Application.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkidMarks.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class RenderSettingsTest : public testsupport::EngineTest {};
}  // namespace

TEST_F(RenderSettingsTest, GameQualityLevelsFollowShadowsAndAntiAliasing) {
    struct Case {
        int level;
        bool shadows;
        int aa;
    };
    // even levels: no real-time shadows; 6-7 no AA, 8-9 2x, 10-11 4x
    const Case cases[] = {{6, false, 0}, {7, true, 0},   {8, false, 2},
                          {9, true, 2},  {10, false, 4}, {11, true, 4}};
    for (const auto& c : cases) {
        const auto& l = QualitySettings::level(c.level);
        EXPECT_EQ(l.shadows, c.shadows) << c.level;
        EXPECT_EQ(l.antiAliasing, c.aa) << c.level;
        EXPECT_TRUE(l.reflections) << c.level;  // the reflection setting decides, not the level
        // Resolution matters only where shadows are drawn, so the levels without them are not held
        // to a minimum.
        if (l.shadows) {
            EXPECT_GE(l.shadowResolution, 1024);
        }
    }
}

TEST_F(RenderSettingsTest, SettingALevelClampsAndSignalsAChange) {
    unsigned v = QualitySettings::version();
    // 42 is above the range and ends at MaxLevel, while -3 below ends at 0; neither is rejected.
    QualitySettings::setQualityLevel(42, true);
    EXPECT_EQ(QualitySettings::getQualityLevel(), QualitySettings::MaxLevel);
    EXPECT_NE(QualitySettings::version(), v);
    QualitySettings::setQualityLevel(-3, false);
    EXPECT_EQ(QualitySettings::getQualityLevel(), 0);
    // The flag follows the latest call, so the false passed with -3 replaces the true passed with
    // 42.
    EXPECT_FALSE(QualitySettings::expensiveChangesRequested());
}

TEST_F(RenderSettingsTest, EngineResetRestoresDefaults) {
    // Level 11 differs from the default of 7, so the check after the reset cannot pass by chance.
    QualitySettings::setQualityLevel(11);
    RenderSettings::state().fog = true;
    TextureStore::put("X", std::make_shared<Image>());
    Engine::reset();
    EXPECT_EQ(QualitySettings::getQualityLevel(), 7);
    EXPECT_FALSE(RenderSettings::state().fog);
    EXPECT_EQ(TextureStore::get("X"), nullptr);
    // built-in pictures come back on demand
    EXPECT_NE(TextureStore::get(builtin::softParticle()), nullptr);
}

TEST_F(RenderSettingsTest, ReplacingATextureBumpsItsVersion) {
    auto img = std::make_shared<Image>();
    TextureStore::put("Font", img);
    unsigned v = img->version;
    // The same image object is stored again, so its pointer cannot reveal a change. Only the
    // higher version tells a user of the texture that it was replaced.
    TextureStore::put("Font", img);
    EXPECT_GT(img->version, v);
}

TEST_F(RenderSettingsTest, HeadlessRendererKeepsTheApiWorking) {
    // Set before start(), which then picks the "null" backend. After stop() the name is "none", so
    // a headless renderer can be told from one that is not running.
    Application::setHeadless(true);
    std::string err;
    ASSERT_TRUE(Renderer::start({}, &err)) << err;
    EXPECT_STREQ(Renderer::backendName(), "null");
    loadScene("Blob", [](Scene&) { GameObject::create("Blob Shadow")->addComponent<BlobShadow>(); });
    step(3);
    EXPECT_GE(Renderer::stats().frames, 3);
    auto* r = GameObject::find("Blob Shadow")->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);  // the blob draws through an ordinary renderer
    EXPECT_FALSE(r->castShadows);
    // With no picture to save, the call must fail and give the reason in err instead of reporting
    // success.
    EXPECT_FALSE(Renderer::saveScreenshot("/tmp/never.png", &err));
    EXPECT_NE(err.find("headless"), std::string::npos);
    Image img;
    EXPECT_FALSE(Renderer::readPixels(img));
    Renderer::stop();
    EXPECT_STREQ(Renderer::backendName(), "none");
}
