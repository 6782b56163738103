// The driving-control panels: which steering panel each car-control setting shows (and a change
// during the race), the touch buttons a car not driven by touch loses, and the on-screen wheel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/DrivingInput.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiIcons.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/data/SaveManager.h"
#include "game/race/SteeringWheel.h"
#include "game/race/ui/DrivingControlsPanel.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;

// Keeps the saved settings of a test in a temporary folder of its own, so a car-control setting
// written by one test cannot leak into the next or into real saved data.
class DrivingControlsTest : public testsupport::EngineTest {
  protected:
    std::string dir;
    GameObject* canvas = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        // mkdtemp overwrites the six X in place, so the template has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/gaterush-controls-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
    }
    void TearDown() override {
        // The preferences are closed first and the folder is deleted last, when nothing of the
        // engine should still need its files.
        engine::Prefs::close();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Can be called repeatedly in one test: it loads the scene anew and points canvas at the new
    // panel. The setting is saved before the panel is built, and the step gives the panel a frame
    // before a test looks at it.
    void build(int carControl) {
        game::SaveManager::SaveCarControlSetting(carControl);
        loadScene("Track", [&](engine::Scene&) { canvas = game::buildDrivingControls([] {}); });
        step(1);
    }
    // A path that is not found counts as not shown. Because the whole hierarchy is considered, a
    // button is also not shown when a parent such as ArrowCarControl is off.
    bool shown(const std::string& path) const {
        auto* go = GameObject::find("DrivingControlsCanvas/Controls/" + path);
        return go && go->activeInHierarchy();
    }
};

TEST_F(DrivingControlsTest, EachCarControlSettingShowsItsSteeringPanel) {
    // Setting 7 stands for an unknown value and must give the arrows, as 0 does. The wheel sits
    // under the same ArrowCarControl parent as the arrows, so for setting 2 that parent stays on
    // while Left and Right go.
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
    // The panel is not rebuilt here: the one built for setting 7 has to pick up the new value
    // within a frame.
    step(1);
    EXPECT_TRUE(shown("TiltCarControl"));
    EXPECT_FALSE(shown("ArrowCarControl"));
}

TEST_F(DrivingControlsTest, ACarNotDrivenByTouchLosesTheFiveTouchButtonsOnce) {
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch car" : "keyboard car");
        // A fresh panel is needed for each pass, since a panel reacts to just the first car
        // reported to it.
        build(0);
        auto* car = GameObject::create("Car");
        car->addComponent<engine::VehicleController>()->mobileController = touch;
        // The event is raised by hand, and the buttons are checked with no step in between, so the
        // panel must react inside the event itself.
        game::EventManager::CarLoaded(car);
        for (const char* b : {"Gas", "Brake", "ArrowCarControl/Left", "ArrowCarControl/Right", "Boost"})
            EXPECT_EQ(shown(b), touch) << b;
        EXPECT_TRUE(shown("RecoverButton"));
        // The second car is tried after the touch car, where Gas is still there to be lost; after
        // the keyboard car it is already gone and the check would prove nothing.
        if (!touch) continue;
        // only the first car counts: a later one (an AI car) changes nothing
        auto* ai = GameObject::create("AI");
        ai->addComponent<engine::VehicleController>();
        game::EventManager::CarLoaded(ai);
        EXPECT_TRUE(shown("Gas"));
    }
}

TEST_F(DrivingControlsTest, TheNitroButtonCarriesTheNitroIconAboveItsCaption) {
    build(0);
    auto* boost = GameObject::find("DrivingControlsCanvas/Controls/Boost");
    auto* icon = GameObject::find("DrivingControlsCanvas/Controls/Boost/Icon");
    auto* caption = GameObject::find("DrivingControlsCanvas/Controls/Boost/Text");
    ASSERT_TRUE(boost && icon && caption);
    auto* picture = icon->getComponent<engine::ui::Image>();
    EXPECT_EQ(picture->sprite, engine::ui::iconSprite(engine::ui::Icon::Nitro));
    EXPECT_FALSE(picture->raycastTarget) << "a tap on the picture is a tap on the button";
    EXPECT_EQ(caption->getComponentInChildren<engine::ui::Text>()->text, "NITRO");
    // inside the button, the picture over the caption, however the layout sized the button
    auto box = [](GameObject* o) {
        // Corners 0 and 2 lie diagonally opposite, so their minimum and maximum give the box
        // whichever of the two comes first. Screen y grows downwards, which makes the minimum the
        // top-left.
        auto c = o->getComponent<engine::ui::RectTransform>()->screenCorners();
        return std::pair{glm::min(c[0], c[2]), glm::max(c[0], c[2])};  // top-left, bottom-right
    };
    auto [b0, b1] = box(boost);
    auto [i0, i1] = box(icon);
    auto [t0, t1] = box(caption);
    EXPECT_GT(i1.x - i0.x, 0.4f * (b1.x - b0.x));
    EXPECT_TRUE(i0.x >= b0.x && i1.x <= b1.x && i0.y >= b0.y && i1.y <= b1.y);
    // One unit of slack lets the two boxes touch or overlap slightly through rounding.
    EXPECT_LE(i1.y, t0.y + 1) << "the picture sits above the caption";
    // the other buttons keep their captions alone
    EXPECT_EQ(GameObject::find("DrivingControlsCanvas/Controls/Gas/Icon"), nullptr);
}

TEST_F(DrivingControlsTest, TheWheelTurnedAQuarterSteersThreeQuartersAndSpringsBack) {
    build(2);
    auto* wheel = GameObject::find("DrivingControlsCanvas/Controls/ArrowCarControl/SteeringWheel")
                      ->getComponent<game::SteeringWheel>();
    auto c = wheel->getComponent<engine::ui::RectTransform>()->screenCorners();
    // The mean of two opposite corners is the middle of the wheel, so the grab points below hold
    // wherever the layout puts it.
    engine::vec2 centre = (c[0] + c[2]) * 0.5f;
    engine::ui::PointerEventData e;
    e.position = centre + engine::vec2(50, 0);  // grabbed at the right of the rim
    wheel->onPointerDown(e);
    // From (50, 0) to (0, 50) is 90 degrees, clockwise on screen because y points down. A steer of
    // 0.75 for it fits a full lock at 120 degrees.
    e.position = centre + engine::vec2(0, 50);  // down the screen: a quarter turn clockwise
    wheel->onDrag(e);
    EXPECT_NEAR(engine::DrivingControls::read().steer, 0.75f, 1e-3f);
    // on round past the left side (where the angle wraps): held at full lock, no flip
    for (engine::vec2 at : {engine::vec2(-50, 1), engine::vec2(-50, -1), engine::vec2(-20, -50)}) {
        // Measured from the grab, the three points lie at about 179, 181 and 248 degrees. A raw
        // angle would jump from +179 to -179 between the first two and throw the steering to the
        // other side, so the turn has to be added up from drag to drag and then held at 1.
        e.position = centre + at;
        wheel->onDrag(e);
        EXPECT_NEAR(engine::DrivingControls::read().steer, 1.0f, 1e-3f);
    }
    // Letting go clears the steering at once, before any frame runs, while the wheel's own angle
    // is given 0.3 s to get back to exactly 0.
    wheel->onPointerUp(e);
    EXPECT_EQ(engine::DrivingControls::read().steer, 0.0f);
    run(0.3f);
    EXPECT_EQ(wheel->angle(), 0.0f);
}

}  // namespace
