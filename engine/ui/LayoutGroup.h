#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// Stacks the active children in a row or a column at their preferred sizes, starting at the top
// (column) or the left (row), and can size its own rect to fit them (for scrolling lists).
class LayoutGroup : public Component {
  public:
    enum class Direction { Vertical, Horizontal };
    Direction direction = Direction::Vertical;
    float spacing = 0;
    vec4 padding{0};                      // left, right, top, bottom
    bool childForceExpandWidth = false;   // vertical: children take the full width
    bool childForceExpandHeight = false;  // horizontal: children take the full height
    bool fitContent = false;              // resize own rect along the stacking axis

    // Arranges at once (also done every frame before drawing).
    void layout();
    void lateUpdate() override { layout(); }
};

}  // namespace engine::ui
