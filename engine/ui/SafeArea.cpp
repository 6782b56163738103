/*
 * Stretches the box over its parent, then shrinks and shifts it by the screen's insets.
 */
#include "engine/ui/SafeArea.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void SafeArea::apply() {
    auto* rt = getComponent<RectTransform>();
    if (!rt) rt = gameObject().addComponent<RectTransform>();
    Canvas* canvas = rt->canvas();
    const float f = canvas ? canvas->scaleFactor() : 1.0f;
    const auto in = Screen::safeAreaInsets();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 0.5f};
    // Dividing by the scale factor gives canvas units. Insets of 60 left and 20 right at factor 2
    // make it 40 narrower and 10 further right.
    rt->sizeDelta = vec2(-(in.left + in.right), -(in.top + in.bottom)) / f;
    rt->anchoredPosition = vec2(in.left - in.right, in.bottom - in.top) * 0.5f / f;
}

}  // namespace engine::ui
