#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

// The on-screen steering wheel of the steering-wheel control: a finger turns it (up to
// maxAngle either way is full lock), and let go it springs back to the middle.
class SteeringWheel : public engine::Component,
                      public engine::ui::PointerDownHandler,
                      public engine::ui::PointerUpHandler,
                      public engine::ui::DragHandler {
  public:
    engine::ui::RectTransform* wheel = nullptr;  // the picture that turns
    // The arrows' boxes (laid out for the screen even while hidden): the wheel takes their place,
    // as wide as both and as tall as it is wide.
    engine::ui::RectTransform* leftBox = nullptr;
    engine::ui::RectTransform* rightBox = nullptr;
    float maxAngle = 120;
    float returnSpeed = 540;  // degrees a second once let go

    float angle() const { return angle_; }  // degrees, clockwise on screen = right
    float steer() const { return angle_ / maxAngle; }

    void onPointerDown(engine::ui::PointerEventData& e) override;
    void onDrag(engine::ui::PointerEventData& e) override;
    void onPointerUp(engine::ui::PointerEventData& e) override;
    void update() override;
    void lateUpdate() override;
    void onDisable() override;

  private:
    float pointerAngle(engine::vec2 screen) const;
    bool held_ = false;
    float angle_ = 0, turned_ = 0, lastPointer_ = 0;
};

}  // namespace game
