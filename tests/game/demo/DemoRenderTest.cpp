// Renders the demo scene in a window (under Xvfb) and checks what a player would see.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "game/demo/DemoScene.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class WindowEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        useOgreBackend();
        engine::ui::useFreeTypeFonts();
        std::string err;
        ASSERT_TRUE(Renderer::start({}, &err)) << err;
    }
    void TearDown() override { Renderer::stop(); }
};
const auto* env = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

struct Region {
    int x, y, w, h;
};

// Mean absolute difference per channel (0..255) between two frames inside a region.
double difference(const Image& a, const Image& b, Region r) {
    double sum = 0;
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            for (int k = 0; k < 3; ++k) {
                std::size_t i = (std::size_t(y) * a.width + x) * 4 + k;
                sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
            }
    return sum / (double(r.w) * r.h * 3);
}

class DemoRenderTest : public testsupport::EngineTest {
  protected:
    Image shoot(const std::string& scene, bool hud) {
        game::demo::registerDemoScenes();
        game::demo::demoOptions() = {};
        game::demo::demoOptions().hud = hud;
        game::demo::demoOptions().animate = false;  // the same picture with and without the HUD
        SceneManager::loadScene(scene);
        step(3, 1.0f / 60);
        Image img;
        std::string err;
        EXPECT_TRUE(Renderer::readPixels(img, &err)) << err;
        return img;
    }
};

TEST_F(DemoRenderTest, TheDemoSceneIsAPictureNotABlank) {
    Image img = shoot("Demo", true);
    ASSERT_EQ(img.width, Screen::width());
    // many distinct colours (sky, grass, road, kerbs, car) and the road below the sky
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i < img.rgba.size(); i += 4 * 97)
        colours.insert((img.rgba[i] >> 4) << 8 | (img.rgba[i + 1] >> 4) << 4 | (img.rgba[i + 2] >> 4));
    EXPECT_GT(colours.size(), 20u);
    auto at = [&](int x, int y) { return &img.rgba[(std::size_t(y) * img.width + x) * 4]; };
    const std::uint8_t* sky = at(640, 20);
    EXPECT_GT(sky[2], sky[0]) << "blue sky at the top";
    const std::uint8_t* road = at(640, 650);
    EXPECT_LT(std::abs(int(road[0]) - int(road[2])), 30) << "grey road at the bottom";
}

TEST_F(DemoRenderTest, TheHudIsDrawnOverTheScene) {
    Image with = shoot("Demo", true);
    // the same frame with the HUD switched off: a second scene load would not settle the cars
    // exactly as the first did
    GameObject* hud = GameObject::find("MenuCanvas");
    ASSERT_NE(hud, nullptr);
    hud->setActive(false);
    step(1, 0.0f);
    Image without;
    std::string err;
    ASSERT_TRUE(Renderer::readPixels(without, &err)) << err;
    const int w = with.width, h = with.height;
    // the time panel (top left), the speed ring (bottom right) and the nitro button (bottom left)
    EXPECT_GT(difference(with, without, {30, 30, 280, 60}), 20.0);
    EXPECT_GT(difference(with, without, {w - 250, h - 250, 200, 200}), 5.0);
    EXPECT_GT(difference(with, without, {50, h - 120, 160, 60}), 20.0);
    // and the middle of the road, where there is no HUD, is the same picture
    EXPECT_LT(difference(with, without, {w / 2 - 100, h / 2 - 50, 200, 100}), 1.0);
}

TEST_F(DemoRenderTest, TheRaceDemoDrawsFiveCars) {
    shoot("DemoRace", true);
    // body, cabin and four wheels per car plus the track pieces
    EXPECT_GE(Renderer::stats().drawnRenderers, 5 * 6);
}

}  // namespace
