#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

// Scales a canvas so a layout designed for one resolution fits any phone screen.
class CanvasScaler : public Component {
  public:
    enum class Mode { ConstantPixelSize, ScaleWithScreenSize };
    Mode mode = Mode::ScaleWithScreenSize;
    vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height (blended logarithmically)
    float scaleFactor = 1.0f;         // ConstantPixelSize

    float computeScaleFactor(int screenWidth, int screenHeight) const;
};

}  // namespace engine::ui
