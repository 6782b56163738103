#pragma once
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace game {

// The garage turntable: turns its object about the vertical by `rotationRate` degrees per physics
// step, and with a horizontal drag by dx * rotationRate * -2 degrees; it keeps spinning the way it
// was last swiped.
class Rotate : public engine::Component {
  public:
    float rotationRate = 0.5f;
    bool rotatingLeft = true;

    void fixedUpdate() override;
    // The drag area over the car reports horizontal finger movement in pixels.
    void Drag(float dx);
};

// A transparent full-screen area behind the garage's panels: drags on it turn the turntable.
class TurntableDragArea : public engine::Component, public engine::ui::DragHandler {
  public:
    Rotate* turntable = nullptr;
    void onDrag(engine::ui::PointerEventData& e) override {
        if (turntable) turntable->Drag(e.delta.x);
    }
};

}  // namespace game
