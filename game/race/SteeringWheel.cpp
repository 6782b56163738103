/*
 * Turns a finger's movement round the wheel's centre into an angle and passes it on as a share of
 * full lock. A press starts the turn, drags add to it, and release or disabling gives up control.
 * Each frame an unheld wheel springs back and the picture follows the angle.
 */
#include "game/race/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/DrivingInput.h"
#include "engine/ui/RectTransform.h"

namespace game {

float SteeringWheel::pointerAngle(engine::vec2 screen) const {
    auto* rt = getComponent<engine::ui::RectTransform>();
    if (!rt) return 0;
    auto c = rt->screenCorners();
    engine::vec2 centre = (c[0] + c[2]) * 0.5f;
    // screen y runs down, so a growing angle turns clockwise
    return std::atan2(screen.y - centre.y, screen.x - centre.x) * 57.29578f;
}

void SteeringWheel::onPointerDown(engine::ui::PointerEventData& e) {
    held_ = true;
    // A wheel caught while springing back carries on from where it is, without a jump.
    turned_ = angle_;
    lastPointer_ = pointerAngle(e.position);
    engine::DrivingControls::setWheel(true, steer());
}

void SteeringWheel::onDrag(engine::ui::PointerEventData& e) {
    if (!held_) return;
    // summed step by step, the shortest way round each time: a finger crossing the left side
    // (where the angle jumps from 180 to -180) must not flip the wheel
    const float now = pointerAngle(e.position);
    // From 179 to -179 the difference is -358, which becomes a step of 2.
    turned_ += std::remainder(now - lastPointer_, 360.0f);
    lastPointer_ = now;
    // turned_ stays unclamped: at 150 the wheel shows 120, and the finger must come back 30
    // degrees before it moves.
    angle_ = std::clamp(turned_, -maxAngle, maxAngle);
    engine::DrivingControls::setWheel(true, steer());
}

void SteeringWheel::onPointerUp(engine::ui::PointerEventData&) {
    held_ = false;
    engine::DrivingControls::setWheel(false);
}

void SteeringWheel::update() {
    if (!held_ && angle_ != 0) {
        const float back = returnSpeed * engine::Time::unscaledDeltaTime();
        // The last step lands exactly on 0 instead of swinging past it.
        angle_ = std::abs(angle_) <= back ? 0.0f : angle_ - std::copysign(back, angle_);
    }
    if (wheel) wheel->setRotation(-angle_);
}

void SteeringWheel::lateUpdate() {
    auto* rt = getComponent<engine::ui::RectTransform>();
    if (!rt || !leftBox || !rightBox) return;
    const float x0 = leftBox->anchoredPosition.x, y0 = leftBox->anchoredPosition.y;
    // Left box at 100, right box at 300 and 150 wide: the side is 350.
    const float side = rightBox->anchoredPosition.x + rightBox->sizeDelta.x - x0;
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {x0, y0};
    rt->sizeDelta = {side, side};
    if (wheel) wheel->sizeDelta = {side, side};
}

void SteeringWheel::onDisable() {
    if (held_) engine::DrivingControls::setWheel(false);
    held_ = false;
    angle_ = 0;
    if (wheel) wheel->setRotation(0);
}

}  // namespace game
