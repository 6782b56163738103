// The menu's camera drag and glide, the top menu's buttons, and the loading screen's goals.
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "game/garage/GarageManager.h"
#include "game/menu/LoadingScreen.h"
#include "game/menu/MenuCamera.h"
#include "game/menu/SwitchScreens.h"
#include "game/race/StarManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using MenuParts = testsupport::EngineTest;

// Builds single menu components on bare objects, without the menu scene, and checks the state they
// leave. The two camera tests wire up a pivot or viewpoints by hand and call step() with a fixed
// time, so a turn or glide can be worked out from its numbers. The other two switch screens and
// panels, or try to load a track, and read the buttons, texts, star colours and time scale
// afterwards. The fields a component works on are filled in before its first call.
TEST_F(MenuParts, DragCapsTheYawCoastsAndClampsThePitch) {
    auto* pivot = GameObject::create("Pivot");
    auto* rc = GameObject::create("Panel")->addComponent<game::RotateCamera>();
    rc->cameraEmptyGO = &pivot->transform();
    rc->rotationRate = 1000;  // the slerp lands on the target each step, to read the raw turn
    engine::ui::PointerEventData e;
    e.delta = {200, 0};  // 400 degrees asked: 70 taken
    rc->onDrag(e);
    rc->step(0.02f);
    EXPECT_NEAR(engine::math::toEuler(pivot->transform().rotation()).y, 70, 0.5f);
    // released mid-turn: the turn coasts down instead of stopping
    rc->xDelta = 30;
    rc->onEndDrag(e);
    const float before = engine::math::toEuler(pivot->transform().rotation()).y;
    // xDelta was set by hand and no drag follows, so this turn comes from what is left of it. The
    // pivot must still move and xDelta must shrink, or the view would stop dead or spin on.
    rc->step(0.1f);
    const float turned = engine::math::toEuler(pivot->transform().rotation()).y - before;
    EXPECT_GT(turned, 0);
    EXPECT_LT(rc->xDelta, 30);
    // pitch: dragging down tips the view up and stops at 20 degrees (340), up stops at 9 down
    rc->xDelta = 0;
    for (float dy : {2.0f, -2.0f}) {  // 8 degrees a frame
        e.delta = {0, dy};
        // 30 frames of 8 degrees are 240, far past either limit, so the pitch ends on the limit
        // wherever it started.
        for (int i = 0; i < 30; ++i) {
            rc->onDrag(e);
            rc->step(0.02f);
        }
        const float pitch = engine::math::toEuler(pivot->transform().rotation()).x;
        EXPECT_NEAR(pitch, dy > 0 ? 340 : 9, 0.6f) << dy;
    }
    // The allowed pitch crosses zero, so its upper end is written as 360 + 9 = 369. 350 lies
    // inside and stays, 300 is raised to 340, and 20 counts as 380, is cut to 369 and comes back
    // as 9.
    EXPECT_FLOAT_EQ(game::RotateCamera::ClampAngle(350, 340, 369), 350);
    EXPECT_FLOAT_EQ(game::RotateCamera::ClampAngle(300, 340, 369), 340);
    EXPECT_FLOAT_EQ(game::RotateCamera::ClampAngle(20, 340, 369), 9);
}

TEST_F(MenuParts, CameraGlidesToTheScreensViewpointThenAllowsTheDrag) {
    auto* screensGO = GameObject::create("MenuCanvas");
    auto* screens = screensGO->addComponent<game::SwitchScreens>();
    auto* rig = GameObject::create("Rig");
    auto* cam = GameObject::create("Camera", &rig->transform());
    auto* panel = GameObject::create("RotateCameraPanel");
    auto* mc = rig->addComponent<game::MainMenuCamera>();
    mc->mainCamera = cam;
    mc->rotateCameraPanel = panel;
    mc->switchScreens = screens;
    auto view = [](const char* n, engine::vec3 p, float yaw) {
        auto* g = GameObject::create(n);
        g->transform().setLocalPosition(p);
        g->transform().setLocalRotation(engine::math::euler(0, yaw, 0));
        return &g->transform();
    };
    mc->mainMenuPosition = view("Main", {0, 1, -8}, 0);
    mc->mapSelectPosition = view("Map", {0, 4, -13}, 90);
    mc->carSelectPosition = view("Car", {0, 1, -6}, 0);
    screens->activeCameraPosition = game::SwitchScreens::CameraPositions::Selectmap;
    mc->step(0.02f);
    EXPECT_TRUE(mc->isCameraRotating);
    EXPECT_FALSE(panel->activeSelf());
    // The camera starts at the rig's origin, so its distance from there is the way covered. The
    // Map viewpoint is about 13.6 away, and one step covers a tenth of that, about 1.36.
    const float firstStep = glm::length(cam->transform().localPosition());
    EXPECT_NEAR(firstStep, glm::length(engine::vec3(0, 4, -13)) * 0.1f, 0.01f);  // 0.02 s x 5 of the way
    for (int i = 0; i < 400 && mc->isCameraRotating; ++i) mc->step(0.02f);
    EXPECT_FALSE(mc->isCameraRotating);
    EXPECT_TRUE(panel->activeSelf());
    // The viewpoint is split between two objects: its yaw goes to the rig and its position to the
    // camera's local position.
    EXPECT_NEAR(engine::math::toEuler(rig->transform().rotation()).y, 90, 1);
}

TEST_F(MenuParts, TopMenuButtonsFollowTheScreenAndThePanel) {
    auto* canvas = GameObject::create("MenuCanvas");
    auto* s = canvas->addComponent<game::SwitchScreens>();
    auto button = [&](const char* n) {
        auto* g = GameObject::create(n, &canvas->transform());
        g->addComponent<engine::ui::Button>();
        return g;
    };
    s->mapButton = button("Map");
    s->carButton = button("Car");
    s->pilotButton = button("Pilot");
    s->settingsButton = button("Settings");
    s->userInfoPanel = GameObject::create("UserInfoPanel", &canvas->transform());
    auto on = [](GameObject* g) { return g->getComponent<engine::ui::Button>()->interactable; };
    s->switchScreenToSelectLevel();
    EXPECT_FALSE(on(s->mapButton));
    EXPECT_TRUE(on(s->carButton));
    s->ShowUserInfoPanel();
    EXPECT_TRUE(on(s->mapButton));
    EXPECT_TRUE(on(s->carButton));
    // An open panel takes the place of the current screen: its own button goes off and the map
    // button, off until now, comes back on. Closing the panel must restore the state of the screen
    // underneath.
    EXPECT_FALSE(on(s->pilotButton));
    EXPECT_TRUE(on(s->settingsButton));
    s->ClosePanelsFromUI();
    EXPECT_FALSE(on(s->mapButton));
    EXPECT_FALSE(s->userInfoPanel->activeSelf());
}

TEST_F(MenuParts, LoadingScreenGoalsAndEarnedStars) {
    game::LoadingStarInfo info;
    game::GameType tc;
    tc.gameType = game::GameTypes::TimeChallange;
    struct Case {
        game::Difficulty d;
        const char* third;
    } cases[] = {{game::Difficulty::Normal, "+5 sec"},
                 {game::Difficulty::Hard, "+3 sec"},
                 {game::Difficulty::Challenging, "+3 sec"}};
    for (auto& c : cases) {
        tc.difficulty = c.d;
        const auto s = info.GetStarInfo(tc);
        EXPECT_EQ(s.starInfoArray[0], "+1 sec");
        EXPECT_EQ(s.starInfoArray[2], c.third);
        EXPECT_EQ(s.mainInfo, "Reach the finish line in given seconds and try to save extra time.");
    }
    tc.difficulty = game::Difficulty::Challenging;
    EXPECT_EQ(info.GetStarInfo(tc).starInfoArray[1], "+2 sec");
    game::GameType race;
    race.gameType = game::GameTypes::AIRace;
    EXPECT_EQ(info.GetStarInfo(race).mainInfo, "Cross the finish line first!");
    EXPECT_EQ(info.GetStarInfo(race).starInfoArray[2], "1st");

    // an entry with 2 stars lights the first two; a track with no scene shows the error panel
    auto* gm = GameObject::create("GameManager")->addComponent<game::GarageManager>();
    // The loading screen takes its goals and earned stars from the selected game type, so this is
    // set before the panel is shown. tc is still Challenging here, which is where the "+2 sec"
    // checked below comes from.
    gm->selectedGameType = tc;
    gm->selectedGameType.starCount = 2;
    auto* ls = game::menu::ensureLoadingScreen();
    ls->ShowLoadingPanelForTrackLoading();
    EXPECT_FALSE(ls->tipText->text.empty());
    // A failed load returns false and swaps the loading panel for the error panel, but leaves the
    // stars and goals filled in.
    EXPECT_FALSE(ls->LoadALevel("NoSuchTrack"));
    EXPECT_EQ(ls->earnedStarsArray[0]->color, game::StarManager::litColorOrange);
    EXPECT_EQ(ls->earnedStarsArray[1]->color, game::StarManager::litColorOrange);
    EXPECT_EQ(ls->earnedStarsArray[2]->color, game::StarManager::dimColor);
    EXPECT_TRUE(ls->errorPanel->activeSelf());
    EXPECT_FALSE(ls->trackLoadingPanel->activeSelf());
    EXPECT_EQ(ls->starInfoTextArray[1]->text, "+2 sec");
    // the quit dialog all but stops time; cancelling restores it
    ls->ShowQuitPanel();
    EXPECT_LT(engine::Time::timeScale(), 0.001f);
    ls->CancelQuitGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(ls->quitScreen->activeSelf());
}

}  // namespace
