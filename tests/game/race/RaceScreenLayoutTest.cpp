// The race screen's layout on every screen shape: the driving controls, the recover button and the
// speedometer never overlap and stay inside the safe area; the controls go when the race ends.
#include <string>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/race/ResetCarOnDoubleTap.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/ui/RaceScreenLayout.h"
#include "tests/game/race/RaceTestScene.h"

using game::RaceScreenBoxes;

namespace {

struct ScreenCase {
    int width, height;
    engine::Screen::Insets insets;
};
const ScreenCase screens[] = {
    {1280, 720, {}},
    {2340, 1080, {}},
    {2340, 1080, {90, 0, 90, 40}},  // landscape notch
    {1080, 2340, {}},
    {1080, 2340, {0, 110, 0, 60}},  // portrait notch
    {750, 1334, {}},
    {1024, 768, {}},
    {2732, 2048, {}},
    {720, 1280, {}},
    {480, 800, {}},
};

std::string name(const ScreenCase& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + " insets " +
           std::to_string(s.insets.left) + "," + std::to_string(s.insets.top) + "," +
           std::to_string(s.insets.right) + "," + std::to_string(s.insets.bottom);
}

}  // namespace

// Measures the built screen from its live transforms rather than from the layout function, so
// anchors, canvas scale and safe area all take part in the result.
class RaceScreenLayoutScene : public racetest::RaceSceneTest {
  protected:
    // The on-screen box of an object, in pixels (x, y from the top-left, width, height).
    static game::LayoutBox pixels(const std::string& path) {
        auto* go = engine::GameObject::find(path);
        // Checked with EXPECT because a fatal assertion needs a function returning void; a missing
        // object fails the test and yields an empty box instead of a null dereference.
        EXPECT_TRUE(go) << path;
        if (!go) return {};
        auto c = go->getComponent<engine::ui::RectTransform>()->screenCorners();
        // Taking minimum and maximum per axis makes the box independent of the order in which the
        // corners come.
        engine::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
        engine::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
        return {lo, hi - lo};
    }
};

TEST_F(RaceScreenLayoutScene, ControlsNeverOverlapAndStayInTheSafeAreaOnEveryScreen) {
    // Order matters here: the first five are the driving buttons measured for thumb size below,
    // and the count of seven is the offset at which the corner panels start.
    const std::string paths[] = {"DrivingControlsCanvas/Controls/ArrowCarControl/Left",
                                 "DrivingControlsCanvas/Controls/ArrowCarControl/Right",
                                 "DrivingControlsCanvas/Controls/Brake",
                                 "DrivingControlsCanvas/Controls/Gas",
                                 "DrivingControlsCanvas/Controls/Boost",
                                 "DrivingControlsCanvas/Controls/RecoverButton",
                                 "MenuCanvas/InGameCanvas/IndicatorGroup/Dashboard"};
    const std::string corners[] = {"MenuCanvas/InGameCanvas/IndicatorGroup/ClockPanel",
                                   "MenuCanvas/InGameCanvas/IndicatorGroup/GatePanel",
                                   "MenuCanvas/InGameCanvas/PauseButton", "MenuCanvas/InGameCanvas/MiniMap",
                                   "MenuCanvas/InGameCanvas/IndicatorGroup/TopCentre"};
    for (const auto& s : screens) {
        SCOPED_TRACE(name(s));
        engine::Engine::reset();
        // Size and insets are set before the race is built, so its layout is worked out for this
        // screen.
        engine::Screen::setSize(s.width, s.height);
        engine::Screen::setSafeAreaInsets(s.insets);
        buildRace();
        step(2);
        // Turned on by hand so that the button is measured where it would appear after a crash.
        race.recover->recoverButton->setActive(true);
        const float scale = engine::GameObject::find("DrivingControlsCanvas")
                                ->getComponent<engine::ui::Canvas>()
                                ->scaleFactor();
        // The screen less its insets, in pixels from the top-left: 90 px on the left and right
        // leave 2160 of 2340 px in width.
        const game::LayoutBox safe{{float(s.insets.left), float(s.insets.top)},
                                   {float(s.width - s.insets.left - s.insets.right),
                                    float(s.height - s.insets.top - s.insets.bottom)}};
        std::vector<game::LayoutBox> boxes;
        for (auto& p : paths) boxes.push_back(pixels(p));
        for (auto& p : corners) boxes.push_back(pixels(p));
        // Boxes 0 to 6 take their names from paths, 7 to 11 from corners. Starting j after i
        // compares a pair once, 66 pairs for 12 boxes.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const std::string a = i < 7 ? paths[i] : corners[i - 7];
            const auto& b = boxes[i];
            // Half a pixel of slack absorbs rounding in the scaled coordinates.
            EXPECT_GE(b.min.x, safe.min.x - 0.5f) << a;
            EXPECT_GE(b.min.y, safe.min.y - 0.5f) << a;
            EXPECT_LE(b.max().x, safe.max().x + 0.5f) << a;
            EXPECT_LE(b.max().y, safe.max().y + 0.5f) << a;
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(b.overlaps(boxes[j]))
                    << a << " overlaps " << (j < 7 ? paths[j] : corners[j - 7]);
        }
        // a thumb can hit every driving button: at least 7 mm at 160 dpi, about 44 px
        for (int i = 0; i < 5; ++i) EXPECT_GE(boxes[i].size.x, 44.0f) << paths[i] << " scale " << scale;
    }
    // Size and insets are global state; later tests, such as those that tap at fixed pixels, need
    // the default screen back.
    engine::Screen::reset();
}

// Calls the layout function with plain sizes and no scene. Here y grows upwards, unlike the pixel
// boxes above, so a larger min.y means higher on the screen. The tall size has nearly the
// proportions of a 1080 x 2340 phone.
TEST(RaceScreenLayout, PortraitPutsTheSpeedometerAboveTheBrakeAndLandscapeBetweenTheGroups) {
    auto wide = game::layOutRaceScreen({1280, 720});
    auto tall = game::layOutRaceScreen({652, 1413});
    const auto& wb = wide.items;
    const auto& tb = tall.items;
    EXPECT_LT(wb[RaceScreenBoxes::Speedometer].min.y, wb[RaceScreenBoxes::Brake].max().y);  // same row
    EXPECT_GE(tb[RaceScreenBoxes::Speedometer].min.y, tb[RaceScreenBoxes::Brake].max().y);  // above it
    EXPECT_EQ(wide.topCentreY, -20.0f);
    EXPECT_LT(tall.topCentreY, -100.0f);  // under the corner panels
}

TEST_F(RaceScreenLayoutScene, TheRecoverButtonAndTheDrivingControlsGoWhenTheRaceEnds) {
    buildRace();
    step(2);
    auto* recover = race.recover->recoverButton;
    ASSERT_TRUE(recover);
    EXPECT_EQ(recover->name, "RecoverButton");
    game::EventManager::GameOver(false);
    step(1);
    recover->setActive(true);  // the recover rule shows it after a crash, even now
    // The button's own flag is on, yet its parent canvas was switched off by the end of the race,
    // which keeps it hidden.
    EXPECT_FALSE(recover->activeInHierarchy());
    EXPECT_FALSE(race.screens->drivingControlsCanvas->activeSelf());
    EXPECT_FALSE(race.screens->pauseButton->activeSelf());
    run(2.0f);
    EXPECT_TRUE(race.screens->gameOverPanel->activeInHierarchy());
    EXPECT_FALSE(recover->activeInHierarchy());
}
