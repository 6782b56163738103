/*
 * Feeds raw key, touch, back and tilt events into the input system and checks what game code reads
 * from it in each frame. Key and pointer events take effect at the next step, which also ages the
 * earlier states. Tilt and the on-screen driving buttons are read without a step. The last test
 * checks how those sources are merged into one set of driving values.
 */
#include "engine/input/DrivingInput.h"
#include "engine/input/Input.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class InputTest : public testsupport::EngineTest {};

TEST_F(InputTest, KeysAreDownHeldAndUpForOneFrameEach) {
    Input::feedKey(Key::Up, true);
    step();
    EXPECT_TRUE(Input::getKeyDown(Key::Up));
    EXPECT_TRUE(Input::getKey(Key::Up));
    Input::feedKey(Key::Up, true);  // key repeat
    step();
    EXPECT_FALSE(Input::getKeyDown(Key::Up));
    EXPECT_TRUE(Input::getKey(Key::Up));
    Input::feedKey(Key::Up, false);
    step();
    EXPECT_TRUE(Input::getKeyUp(Key::Up));
    EXPECT_FALSE(Input::getKey(Key::Up));
    step();
    EXPECT_FALSE(Input::getKeyUp(Key::Up));

    // pressed and released between two frames: down one frame, up the next
    Input::feedKey('w', true);
    // Both events fall into one frame; the release is held over to the next, so that a quick tap
    // is not lost.
    Input::feedKey('w', false);
    step();
    EXPECT_TRUE(Input::getKeyDown('w'));
    EXPECT_FALSE(Input::getKeyUp('w'));
    step();
    EXPECT_TRUE(Input::getKeyUp('w'));
    EXPECT_FALSE(Input::getKey('w'));
}

TEST_F(InputTest, TouchesMoveEndAndLeave) {
    Input::feedPointer(1, 10, 20, PointerPhase::Began);
    Input::feedPointer(2, 500, 300, PointerPhase::Began);
    step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    Input::feedPointer(1, 15, 30, PointerPhase::Moved);
    Input::feedPointer(1, 20, 40, PointerPhase::Moved);
    step();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    // The two moves are added up: from (10, 20) to (20, 40) is (10, 20), not just the last leg.
    EXPECT_EQ(Input::getTouch(0).deltaPosition, vec2(10, 20));
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
    Input::feedPointer(2, 500, 300, PointerPhase::Ended);
    Input::feedPointer(1, 20, 40, PointerPhase::Cancelled);
    step();
    // Pointer 2 was lifted first, but the touches keep the order in which they began. Both are
    // still listed for this frame, so that their end can be seen, and leave in the next.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Cancelled);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Ended);
    step();
    EXPECT_EQ(Input::touchCount(), 0);
    // moves of an unknown pointer are ignored
    Input::feedPointer(9, 1, 1, PointerPhase::Moved);
    step();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, BackKeyAndTiltFallback) {
    Input::feedBack();
    step();
    EXPECT_TRUE(Input::backPressed());
    step();
    EXPECT_FALSE(Input::backPressed());
    Input::feedKey(Key::Escape, true);
    step();
    EXPECT_TRUE(Input::backPressed());

    EXPECT_FALSE(Input::tiltAvailable());
    Input::feedKey(Key::Left, true);
    step();
    // Without a sensor the arrow keys stand in for tilt, at half strength.
    EXPECT_FLOAT_EQ(Input::acceleration().x, -0.5f);
    Input::feedTilt({0.25f, 0, -0.9f});
    EXPECT_TRUE(Input::tiltAvailable());
    // Left is still held, yet a real reading replaces the key fallback.
    EXPECT_FLOAT_EQ(Input::acceleration().x, 0.25f);
}

TEST_F(InputTest, DrivingControlsCombineButtonsKeysAndTilt) {
    DrivingControls::setButton(DrivingControls::Button::Gas, true);
    DrivingControls::setButton(DrivingControls::Button::Boost, true);
    Input::feedKey(Key::Right, true);
    step();
    DrivingInput in = DrivingControls::read();
    EXPECT_EQ(in.throttle, 1);
    EXPECT_EQ(in.brake, 0);
    EXPECT_EQ(in.steer, 1);
    EXPECT_TRUE(in.boost);
    EXPECT_FALSE(in.handbrake);
    DrivingControls::setButton(DrivingControls::Button::Left, true);
    // The Right key is still held from above, so +1 and -1 add up to 0.
    EXPECT_EQ(DrivingControls::read().steer, 0);  // both ways cancel out
    Input::feedTilt({-0.2f, 0, -1});
    // Tilt is doubled for steering: -0.2 gives -0.4, and -0.9 would give -1.8 but is limited to
    // -1.
    EXPECT_FLOAT_EQ(DrivingControls::read(true).steer, -0.4f);
    Input::feedTilt({-0.9f, 0, -1});
    EXPECT_FLOAT_EQ(DrivingControls::read(true).steer, -1.0f);
    DrivingControls::releaseAll();
    EXPECT_EQ(DrivingControls::read().throttle, 0);
}

}  // namespace
