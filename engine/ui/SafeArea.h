#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Keeps its box (a child of a canvas) on the screen's safe area, so what is laid out inside never
// lands under a notch, a rounded corner or a system bar. Follows size and inset changes.
class SafeArea : public Component {
  public:
    void awake() override { apply(); }
    void update() override { apply(); }
    void apply();
};

}  // namespace engine::ui
