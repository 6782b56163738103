/*
 * Holds a value within a range and mirrors it in the anchors of a fill and a handle. Pointer input
 * is turned into a fraction of the track, mapped to the range and sent through set, the one place
 * that limits the value, refreshes the visuals and notifies listeners.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine::ui {

float Slider::normalizedValue() const {
    // An empty range would make inverseLerp divide by zero; it shows as an empty slider.
    if (maxValue == minValue) return 0.0f;
    return math::inverseLerp(minValue, maxValue, value_);
}

void Slider::setNormalizedValue(float n) {
    setValue(math::lerp(minValue, maxValue, n));
}
void Slider::setValue(float v) {
    set(v, true);
}
void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::set(float v, bool notify) {
    // std::clamp needs ordered limits, so a range given with minValue above maxValue is sorted
    // first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(v);
}

// Passes the stored value through set once, so it respects the configured range and the visuals
// match it, without an event.
void Slider::awake() {
    set(value_, false);
}

void Slider::updateVisuals() {
    float n = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    if (RectTransform* f = fillRect.get()) {
        vec2 aMin(0), aMax(1);
        // Reversed directions grow from the far end: n = 0.3 fills 0.7 to 1 in place of 0 to 0.3.
        if (reverse)
            aMin[axis] = 1 - n;
        else
            aMax[axis] = n;
        f->anchorMin = aMin;
        f->anchorMax = aMax;
    }
    if (RectTransform* h = handleRect.get()) {
        vec2 aMin(0), aMax(1);
        float p = reverse ? 1 - n : n;
        // Both anchors meet at one point on the axis, so the handle keeps its own length there
        // while it stretches across the other axis.
        aMin[axis] = aMax[axis] = p;
        h->anchorMin = aMin;
        h->anchorMax = aMax;
    }
}

void Slider::setFromPointer(vec2 screen) {
    // the fill's parent is the track the value runs along; without a fill the slider itself
    RectTransform* track = nullptr;
    // The fill's own rect cannot serve as the track, because its anchors change with the value.
    if (RectTransform* f = fillRect.get())
        if (Transform* p = f->transform().parent()) track = p->gameObject().getComponent<RectTransform>();
    if (!track) track = getComponent<RectTransform>();
    if (!track) return;
    vec2 local;
    if (!track->screenToLocal(screen, local)) return;
    Rect r = track->rect();
    int axis = (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1;
    float len = r.size()[axis];
    if (len <= 0) return;
    // On a 200 long track starting at -100, a pointer at 50 gives 150 / 200 = 0.75; a reversed
    // direction turns that into 0.25.
    float n = math::clamp01((local[axis] - r.min()[axis]) / len);
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) n = 1 - n;
    setNormalizedValue(n);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isActiveAndEnabled() && isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(PointerEventData& e) {
    if (isActiveAndEnabled() && isInteractable()) setFromPointer(e.position);
}

void Slider::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    fillRect = map.mapAs(fillRect.get());
    handleRect = map.mapAs(handleRect.get());
}

}  // namespace engine::ui
