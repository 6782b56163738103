// The corner mini-map: the player's arrow stays in the middle, the map turns with the camera
// (not the car), the opponents ride on it, and the zoom follows the player's speed.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/race/MiniMap.h"
#include "game/race/ui/MiniMapPanel.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::vec3;

// Builds the real panel over bare objects for the player, the camera and the opponents, which the
// tests then place by hand, so every expected map position can be worked out from the world
// position and the scale.
class MiniMapTest : public testsupport::EngineTest {
  protected:
    game::MiniMap* map = nullptr;
    GameObject* player = nullptr;
    GameObject* camera = nullptr;
    std::vector<GameObject*> ai;

    // Call it once per test: ai is not cleared, so a second call would add to the cars already
    // listed.
    void build(int aiCars) {
        loadScene("Track", [&](engine::Scene&) {
            camera = GameObject::create("RaceMainCamera");
            auto* start = GameObject::create("Player Car Position");
            start->transform().setPosition({10, 0, 20});
            auto* canvas = engine::ui::makeCanvas("MenuCanvas");
            map = game::buildMiniMapPanel(canvas, nullptr);
            map->orgMapWidth = 400;  // 200 units wide: half a unit per metre
            map->trackCoordinates = {100, 50, 0, 800, 600};
            player = GameObject::create("Player");
            for (int i = 0; i < aiCars; ++i) ai.push_back(GameObject::create("AI " + std::to_string(i)));
        });
        game::CarOrderMap order;
        for (std::size_t i = 0; i < ai.size(); ++i) order[ai[i]] = static_cast<int>(i);
        // The handler is called directly in place of the event, and after the scene has loaded,
        // because map and player are assigned during the load.
        map->HandleAICarsCreatedAction(player, order);
    }
    engine::vec2 pos(engine::ui::RectTransform* r) const { return r->anchoredPosition; }
};

TEST_F(MiniMapTest, ThePlayerStaysInTheMiddleAndTheMapTurnsWithTheCameraNotTheCar) {
    build(4);
    // 200 map units over an original width of 400 gives 0.5, the factor behind every expected
    // position in this test.
    EXPECT_FLOAT_EQ(map->olcek, 0.5f);
    auto* picture = map->transform()
                        .find("First Pivot/Pivot/Map")
                        ->gameObject()
                        .getComponent<engine::ui::RectTransform>();
    // The track coordinates start with 100 and 50, which at half scale give (50, 25); the size 800
    // by 600 becomes 400 by 300 in the same way.
    EXPECT_EQ(pos(picture), engine::vec2(50, 25)) << "the track's picture is placed in map units";
    EXPECT_EQ(picture->sizeDelta, engine::vec2(400, 300));
    auto* startMarker = map->transform()
                            .find("First Pivot/Pivot/MinimapStart")
                            ->gameObject()
                            .getComponent<engine::ui::RectTransform>();
    // World x and z become map x and y: the start at x = 10, z = 20 lands on (5, 10).
    EXPECT_EQ(pos(startMarker), engine::vec2(5, 10));

    struct Case {
        const char* what;
        vec3 car;
        float carYaw, cameraYaw;
    } cases[] = {
        {"at the origin", {0, 0, 0}, 0, 0},
        {"driven north-east, car turned", {120, 3, 260}, 90, 30},
        {"far south-west, camera behind", {-900, 0, -400}, 200, 190},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        player->transform().setPosition(c.car);
        player->transform().setRotation(engine::math::euler(0, c.carYaw, 0));
        // The camera is also pitched by 10 degrees and has another yaw than the car in the last
        // two cases, so neither the pitch nor the car's heading can pass for the map's rotation.
        camera->transform().setRotation(engine::math::euler(10, c.cameraYaw, 0));
        ai[0]->transform().setPosition(c.car + vec3(20, 0, 0));
        step(1);
        auto* icon = map->playerCarOnMiniMap;
        EXPECT_NEAR(pos(icon).x, c.car.x * 0.5f, 1e-3f);
        EXPECT_NEAR(pos(icon).y, c.car.z * 0.5f, 1e-3f);
        // The pivot moves against the icon so that their sum stays put: with the car at x = 120
        // the icon is at 60 and the pivot must be at 40 to give 100, half of the 200 units. Plain
        // addition works because the rotation is applied further out, on the first pivot.
        engine::vec2 centre = pos(map->pivotMap) + pos(icon);
        EXPECT_NEAR(centre.x, map->miniMapWidth / 2, 1e-3f);
        EXPECT_NEAR(centre.y, map->miniMapHeight / 2, 1e-3f);
        EXPECT_NEAR(map->firstPivot->rotation(), c.cameraYaw, 1e-2f);
        // an opponent 20 m east sits 10 map units east of the player's arrow
        EXPECT_NEAR(pos(map->aiCarIcons[0]).x - pos(icon).x, 10.0f, 1e-3f);
    }
}

TEST_F(MiniMapTest, ZoomFollowsSpeedAndSpareOpponentIconsGo) {
    build(2);
    map->minimumScaleRate = 0.5f;
    map->maximumScaleRate = 1.0f;
    // The scale falls evenly from the maximum at 0 km/h to the minimum at 200, so 100 gives 1 -
    // 0.5 * 100 / 200 = 0.75. Speeds outside that range are held at its ends: 320 gives 0.5 and -5
    // gives 1.
    const struct {
        float speed, scale;
    } cases[] = {{0, 1.0f}, {100, 0.75f}, {200, 0.5f}, {320, 0.5f}, {-5, 1.0f}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(map->scaleForSpeed(c.speed), c.scale) << c.speed << " km/h";
    step(1);
    EXPECT_FLOAT_EQ(map->transform().localScale().x, 1.0f) << "no controller: standing";
    // With two opponents, icons 0 and 1 are in use and the spare icons 2 and 3 are switched off.
    EXPECT_TRUE(map->aiCarIcons[1]->gameObject().activeSelf());
    EXPECT_FALSE(map->aiCarIcons[2]->gameObject().activeSelf());
    EXPECT_FALSE(map->aiCarIcons[3]->gameObject().activeSelf());
}

}  // namespace
