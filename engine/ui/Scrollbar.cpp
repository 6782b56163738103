/*
 * Keeps a value and a handle size, both 0..1, and shows them by setting the handle's anchors along
 * one axis. Pointer presses and drags become a value in setFromPointer and pass through set, which
 * fires onValueChanged only on a real change.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

void Scrollbar::setValue(float v) {
    set(v, true);
}
void Scrollbar::setValueWithoutNotify(float v) {
    set(v, false);
}

void Scrollbar::setSize(float s) {
    size_ = math::clamp01(s);
    updateVisuals();
}

void Scrollbar::set(float v, bool notify) {
    v = math::clamp01(v);
    bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(v);
}

void Scrollbar::updateVisuals() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    int axis = direction == Direction::LeftToRight ? 0 : 1;
    // The handle travels over what its size leaves free: size 0.2 and value 0.5 give anchors 0.4
    // to 0.6.
    float start = (1 - size_) * value_;
    vec2 aMin(0), aMax(1);
    aMin[axis] = start;
    aMax[axis] = start + size_;
    h->anchorMin = aMin;
    h->anchorMax = aMax;
}

void Scrollbar::setFromPointer(vec2 screen) {
    auto* track = getComponent<RectTransform>();
    vec2 local;
    if (!track || !track->screenToLocal(screen, local)) return;
    Rect r = track->rect();
    int axis = direction == Direction::LeftToRight ? 0 : 1;
    float len = r.size()[axis] * (1 - size_);
    // A handle that fills the track has nowhere to go, and the division below needs a positive
    // length.
    if (len <= 0) return;
    // the pointer holds the handle's middle
    float pos = local[axis] - r.min()[axis] - r.size()[axis] * size_ * 0.5f;
    // May fall outside 0..1 near the track's ends; set clamps it.
    setValue(pos / len);
}

void Scrollbar::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isActiveAndEnabled() && isInteractable()) setFromPointer(e.position);
}

void Scrollbar::onDrag(PointerEventData& e) {
    if (isActiveAndEnabled() && isInteractable()) setFromPointer(e.position);
}

void Scrollbar::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    handleRect = map.mapAs(handleRect.get());
}

}  // namespace engine::ui
