/*
 * Checks how the main camera is chosen and how world points map to screen pixels and back to rays.
 * The fixture loads a scene with one tagged camera at its default pose, which the tests then move,
 * untag or set beside a second one. Screen size is set before each projection because pixel
 * results depend on it.
 */
#include "engine/render/Camera.h"

#include "engine/core/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {
class CameraTest : public testsupport::EngineTest {
  protected:
    Camera* cam = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("Cam", [this](Scene&) {
            auto* go = GameObject::create("RaceMainCamera");
            go->tag = "MainCamera";
            cam = go->addComponent<Camera>();
        });
    }
};
}  // namespace

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheLowestDepth) {
    auto* other = GameObject::create("Other")->addComponent<Camera>();
    other->depth = -5;
    EXPECT_EQ(Camera::main(), cam);
    cam->gameObject().tag = "Untagged";
    EXPECT_EQ(Camera::main(), other);
    // A disabled camera is passed over even though its depth of -5 is the lowest, so the choice
    // falls back to the untagged one.
    other->setEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, ScreenPointsAndRaysAgree) {
    struct Case {
        int w, h;
        vec3 pos, euler;
        vec3 world;
    };
    // landscape, phone portrait and a wide phone; turned and tilted cameras
    const Case cases[] = {
        {1280, 720, {0, 0, 0}, {0, 0, 0}, {2, 1, 10}},
        {720, 1280, {5, 3, -4}, {20, 45, 0}, {8, 2, 6}},
        {2400, 1080, {-3, 10, 2}, {60, -120, 0}, {-9, 0, -4}},
    };
    for (const auto& c : cases) {
        Screen::setSize(c.w, c.h);
        cam->transform().setPosition(c.pos);
        cam->transform().setEulerAngles(c.euler);
        vec3 sp = cam->worldToScreenPoint(c.world);
        ASSERT_GT(sp.z, 0) << "point should be in front";
        Ray r = cam->screenPointToRay(vec2(sp.x, sp.y));
        vec3 toPoint = glm::normalize(c.world - r.origin);
        // Both vectors have unit length, so a dot product of 1 means the ray points straight at
        // the original point.
        EXPECT_NEAR(glm::dot(toPoint, r.direction), 1.0f, 1e-4f) << c.w << "x" << c.h;
        // The z of a screen point is the distance along the view direction, not the straight line.
        // In the first case the point (2, 1, 10) gives 10, while its straight distance is about
        // 10.25.
        EXPECT_NEAR(sp.z, glm::dot(c.world - c.pos, cam->transform().forward()), 1e-3f);
    }
}

TEST_F(CameraTest, ScreenOriginIsTopLeftAndRightIsRight) {
    Screen::setSize(1280, 720);
    vec3 centre = cam->worldToScreenPoint(vec3(0, 0, 10));
    EXPECT_NEAR(centre.x, 640, 1e-3);
    EXPECT_NEAR(centre.y, 360, 1e-3);
    EXPECT_GT(cam->worldToScreenPoint(vec3(1, 0, 10)).x, 640);  // +X is the camera's right
    EXPECT_LT(cam->worldToScreenPoint(vec3(0, 1, 10)).y, 360);  // up is towards the top row
    EXPECT_LT(cam->worldToScreenPoint(vec3(0, 0, -10)).z, 0);   // behind
}
