#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Root of a UI tree drawn over the 3D frame. The canvas covers the whole screen; its size in canvas
// units is the screen size divided by the scale factor (from a CanvasScaler on the same object).
class Canvas : public Component {
  public:
    int sortingOrder = 0;  // higher draws on top and is hit first

    float scaleFactor() const;
    vec2 size() const;  // canvas units
    bool isRootCanvas() const;

    // Own space (origin at the lower-left corner, canvas units) -> screen pixels.
    Affine toScreen() const;

    Canvas() = default;
    Canvas(const Canvas& o) : Component(o), sortingOrder(o.sortingOrder) {}
    ~Canvas() override;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Enabled canvases in the order they were enabled (drawing needs no scene walk).
    static const std::vector<Canvas*>& enabledCanvases();
};

}  // namespace engine::ui
