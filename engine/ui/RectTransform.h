#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

class Canvas;

// Axis-aligned rectangle in a widget's own space: x, y of the lower-left corner, width, height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    vec2 min() const { return {x, y}; }
    vec2 max() const { return {x + width, y + height}; }
    vec2 size() const { return {width, height}; }
    vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

// 2D affine map (glm::mat3, translation in the third column).
using Affine = glm::mat3;
inline vec2 apply(const Affine& m, vec2 p) {
    return vec2(m * vec3(p, 1.0f));
}

// The layout box of a UI element. Canvas units, y up, as layouts are usually designed: anchors
// (0,0) are the parent's lower-left corner, (1,1) its upper-right. Rotation about the screen axis
// and scale live on the object's Transform (local Euler z, local scale x/y), so code that turns or
// scales the transform turns or scales the widget.
class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    vec2 anchorMin{0.5f, 0.5f};
    vec2 anchorMax{0.5f, 0.5f};
    vec2 anchoredPosition{0, 0};  // pivot relative to the anchor reference point
    vec2 sizeDelta{100, 100};     // size minus the anchors' span
    vec2 pivot{0.5f, 0.5f};

    // Rectangle in own space (origin at the pivot).
    Rect rect() const;
    // The parent's rectangle in the parent's own space (the canvas's when the parent is a canvas).
    Rect parentRect() const;

    float rotation() const;  // degrees about the screen axis, counter-clockwise
    void setRotation(float degrees);
    vec2 scale() const;
    void setScale(vec2 s);

    void setSizeWithCurrentAnchors(Axis axis, float size);
    void setAnchors(vec2 min, vec2 max) { anchorMin = min, anchorMax = max; }
    // Anchors (0,0)-(1,1), no offsets: fills the parent.
    void stretchToParent();

    // Own space -> parent's own space.
    Affine localMatrix() const;
    // Own space -> screen pixels (origin top-left, y down); identity outside a canvas.
    Affine toScreen() const;
    std::array<vec2, 4> screenCorners() const;  // lower-left, upper-left, upper-right, lower-right
    // Screen pixel -> own space; false when the transform is degenerate (scale 0).
    bool screenToLocal(vec2 screen, vec2& local) const;
    bool containsScreenPoint(vec2 screen) const;

    // Width and height a layout would give this element: a LayoutElement's preferred values where
    // set, else the content's (text, sprite), else the current size.
    vec2 preferredSize() const;

    Canvas* canvas() const;  // the root canvas above (or on) this element
};

// Local box of `rt` (or a stretch-to-parent box when null) in its parent rect.
Rect layoutRect(const RectTransform* rt, const Rect& parent);
Affine layoutMatrix(const RectTransform* rt, const Rect& parent, const Transform& tf);

}  // namespace engine::ui
