// The driving-control panels: which steering panel each car-control setting shows (and a change
// during the race), the touch buttons a car not driven by touch loses, and the on-screen wheel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/DrivingInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/data/SaveManager.h"
#include "game/race/SteeringWheel.h"
#include "game/race/ui/DrivingControlsPanel.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

class DrivingControlsTest : public testsupport::EngineTest {
  protected:
    std::string dir;
    GameObject* canvas = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-controls-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
    }
    void TearDown() override {
        engine::Prefs::close();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    void build(int carControl) {
        game::SaveManager::SaveCarControlSetting(carControl);
        loadScene("Track", [&](engine::Scene&) { canvas = game::buildDrivingControls([] {}); });
        step(1);
    }
    bool shown(const std::string& path) const {
        auto* go = GameObject::find("DrivingControlsCanvas/Controls/" + path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(DrivingControlsTest, EachCarControlSettingShowsItsSteeringPanel) {
    struct Case {
        int setting;
        bool tilt, arrows, wheel;
    } cases[] = {
        {0, false, true, false}, {1, true, false, false}, {2, false, false, true}, {7, false, true, false}};
    for (auto& c : cases) {
        SCOPED_TRACE("car control " + std::to_string(c.setting));
        build(c.setting);
        EXPECT_EQ(shown("TiltCarControl"), c.tilt);
        EXPECT_EQ(shown("ArrowCarControl/Left"), c.arrows);
        EXPECT_EQ(shown("ArrowCarControl/Right"), c.arrows);
        EXPECT_EQ(shown("ArrowCarControl/SteeringWheel"), c.wheel);
        for (const char* b : {"Gas", "Brake", "Boost", "RecoverButton"}) EXPECT_TRUE(shown(b)) << b;
    }
    // changed from the pause's settings: followed at once
    game::SaveManager::SaveCarControlSetting(1);
    step(1);
    EXPECT_TRUE(shown("TiltCarControl"));
    EXPECT_FALSE(shown("ArrowCarControl"));
}

TEST_F(DrivingControlsTest, ACarNotDrivenByTouchLosesTheFiveTouchButtonsOnce) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch car" : "keyboard car");
        build(0);
        auto* car = GameObject::create("Car");
        car->addComponent<engine::VehicleController>()->mobileController = touch;
        game::EventManager::CarLoaded(car);
        for (const char* b : {"Gas", "Brake", "ArrowCarControl/Left", "ArrowCarControl/Right", "Boost"})
            EXPECT_EQ(shown(b), touch) << b;
        EXPECT_TRUE(shown("RecoverButton"));
        if (!touch) continue;
        // only the first car counts: a later one (an AI car) changes nothing
        auto* ai = GameObject::create("AI");
        ai->addComponent<engine::VehicleController>();
        game::EventManager::CarLoaded(ai);
        EXPECT_TRUE(shown("Gas"));
    }
}

TEST_F(DrivingControlsTest, TheWheelTurnedAQuarterSteersThreeQuartersAndSpringsBack) {
    build(2);
    auto* wheel = GameObject::find("DrivingControlsCanvas/Controls/ArrowCarControl/SteeringWheel")
                      ->getComponent<game::SteeringWheel>();
    auto c = wheel->getComponent<engine::ui::RectTransform>()->screenCorners();
    engine::vec2 centre = (c[0] + c[2]) * 0.5f;
    engine::ui::PointerEventData e;
    e.position = centre + engine::vec2(50, 0);  // grabbed at the right of the rim
    wheel->onPointerDown(e);
    e.position = centre + engine::vec2(0, 50);  // down the screen: a quarter turn clockwise
    wheel->onDrag(e);
    EXPECT_NEAR(engine::DrivingControls::read().steer, 0.75f, 1e-3f);
    // on round past the left side (where the angle wraps): held at full lock, no flip
    for (engine::vec2 at : {engine::vec2(-50, 1), engine::vec2(-50, -1), engine::vec2(-20, -50)}) {
        e.position = centre + at;
        wheel->onDrag(e);
        EXPECT_NEAR(engine::DrivingControls::read().steer, 1.0f, 1e-3f);
    }
    wheel->onPointerUp(e);
    EXPECT_EQ(engine::DrivingControls::read().steer, 0.0f);
    run(0.3f);
    EXPECT_EQ(wheel->angle(), 0.0f);
}

}  // namespace
