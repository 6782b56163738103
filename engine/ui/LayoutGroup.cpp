/*
 * Walks the direct children in order, placing each at a running cursor, and can finish by resizing
 * its own box to where the cursor ended. Children that are inactive, ignored or without a
 * RectTransform take no space.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void LayoutGroup::layout() {
    auto* own = getComponent<RectTransform>();
    if (!own) return;
    Rect box = own->rect();
    const bool vertical = direction == Direction::Vertical;
    float cursor = vertical ? padding.z : padding.x;
    int placed = 0;
    for (Transform* t : transform().children()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf()) continue;
        auto* rt = g.getComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = g.getComponent<LayoutElement>(); le && le->ignoreLayout) continue;
        vec2 size = rt->preferredSize();
        if (vertical && childForceExpandWidth) size.x = box.width - padding.x - padding.y;
        if (!vertical && childForceExpandHeight) size.y = box.height - padding.z - padding.w;
        // The count is tested before it rises, so spacing falls only between placed children.
        if (placed++) cursor += spacing;
        rt->anchorMin = rt->anchorMax = vec2(0, 1);  // measured from the top-left corner
        rt->sizeDelta = size;
        // Offsets go down from the top, hence the minus. With top padding 10, height 40 and pivot
        // 0.5, the first child's y is -30.
        if (vertical)
            rt->anchoredPosition = {padding.x + rt->pivot.x * size.x, -(cursor + (1 - rt->pivot.y) * size.y)};
        else
            rt->anchoredPosition = {cursor + rt->pivot.x * size.x, -(padding.z + (1 - rt->pivot.y) * size.y)};
        cursor += vertical ? size.y : size.x;
    }
    if (fitContent) {
        // The leading padding was in the cursor from the start.
        cursor += vertical ? padding.w : padding.y;
        own->setSizeWithCurrentAnchors(
            vertical ? RectTransform::Axis::Vertical : RectTransform::Axis::Horizontal, cursor);
    }
}

}  // namespace engine::ui
