#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Clips everything below its object to its rectangle (drawing and hits), as a scroll view's
// viewport needs. Clip rectangles are screen-aligned: a rotated mask clips to its bounding box.
class RectMask : public Component {};

}  // namespace engine::ui
