/*
 * Scrolls a content rectangle by shifting its anchoredPosition and pulls it back at once when it
 * would leave the view's edges. Drags, inertia and setNormalizedPosition all end in moveContent,
 * which applies the shift, corrects it with overshoot and fires onValueChanged. Each frame
 * lateUpdate first reconciles the scrollbars, then either measures velocity from the drag or
 * spends it as a glide.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::ui {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

bool ScrollRect::bounds(Rect& view, Rect& box) const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return false;
    view = v->rect();
    // content corners through the screen into the view's space (works whatever lies between)
    Affine toView = glm::inverse(v->toScreen()) * c->toScreen();
    Rect r = c->rect();
    vec2 p[4] = {apply(toView, r.min()), apply(toView, {r.x, r.y + r.height}), apply(toView, r.max()),
                 apply(toView, {r.x + r.width, r.y})};
    // Takes the extremes of all four corners, since under a rotation the content's own min and max
    // corners need not be the outermost ones.
    vec2 lo = p[0], hi = p[0];
    for (vec2 q : p) lo = glm::min(lo, q), hi = glm::max(hi, q);
    box = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return true;
}

vec2 ScrollRect::overshoot() const {
    Rect view, box;
    if (!bounds(view, box)) return vec2(0);
    // With a view from 0 to 100 and a 300 wide box at x = -250, the box ends at 50, so shift.x is
    // 50 and the box lands at -200, flush with the right edge.
    vec2 shift(0);
    // horizontal: smaller content sticks to the left edge
    if (box.width <= view.width)
        shift.x = view.x - box.x;
    else if (box.x > view.x)
        shift.x = view.x - box.x;
    else if (box.x + box.width < view.x + view.width)
        shift.x = view.x + view.width - (box.x + box.width);
    // vertical: smaller content sticks to the top edge
    if (box.height <= view.height)
        shift.y = view.y + view.height - (box.y + box.height);
    else if (box.y > view.y)
        shift.y = view.y - box.y;
    else if (box.y + box.height < view.y + view.height)
        shift.y = view.y + view.height - (box.y + box.height);
    // A locked axis is not corrected either, so content placed out of bounds on that axis stays
    // there.
    if (!horizontal) shift.x = 0;
    if (!vertical) shift.y = 0;
    return shift;
}

void ScrollRect::moveContent(vec2 delta) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta == vec2(0)) return;
    vec2 before = normalizedPosition();
    c->anchoredPosition += delta;
    // Measured after delta is applied, because overshoot reads the content's current place. The
    // result is in view units and goes into anchoredPosition unconverted.
    vec2 fix = overshoot();
    c->anchoredPosition += fix;
    // Reaching a limit ends the glide on that axis only; the other axis keeps its speed.
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
    if (normalizedPosition() != before) onValueChanged.invoke(normalizedPosition());
}

vec2 ScrollRect::normalizedPosition() const {
    Rect view, box;
    if (!bounds(view, box)) return vec2(0);
    vec2 n(0);
    // A 300 wide box at x = -50 in a 100 wide view at 0 gives 50 / 200 = 0.25. The width test also
    // keeps the divisor above zero.
    if (box.width > view.width) n.x = math::clamp01((view.x - box.x) / (box.width - view.width));
    if (box.height > view.height)
        n.y = math::clamp01((view.y - box.y) / (box.height - view.height));
    else
        n.y = 1;  // everything shown counts as the top
    return n;
}

void ScrollRect::setNormalizedPosition(vec2 p) {
    Rect view, box;
    RectTransform* c = content.get();
    if (!c || !bounds(view, box)) return;
    vec2 delta(0);
    // Inverse of normalizedPosition: for p.x = 0.25 in that example the box belongs at -50, and
    // delta is the way there from its current place. An axis that fits the view gets no delta.
    if (box.width > view.width) delta.x = (view.x - math::clamp01(p.x) * (box.width - view.width)) - box.x;
    if (box.height > view.height)
        delta.y = (view.y - math::clamp01(p.y) * (box.height - view.height)) - box.y;
    moveContent(delta);
}

void ScrollRect::onBeginDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    // from the press point, so the content keeps to the finger despite the drag threshold
    if (!v || !v->screenToLocal(e.pressPosition, lastLocal_)) return;
    dragging_ = true;
    velocity_ = vec2(0);
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition;
}

void ScrollRect::onDrag(PointerEventData& e) {
    RectTransform* v = viewRect();
    vec2 local;
    if (!dragging_ || !v || !v->screenToLocal(e.position, local)) return;
    moveContent(local - lastLocal_);
    // Advances even when moveContent was clamped, so dragging back from an edge moves the content
    // straight away.
    lastLocal_ = local;
}

void ScrollRect::onEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::syncScrollbars() {
    Rect view, box;
    if (!bounds(view, box)) return;
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    vec2 n = normalizedPosition();
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        // a bar the player moved since the last frame drives the view
        if (barValues_[axis] >= 0 && bar->value() != barValues_[axis]) {
            // The initial -1 in barValues_ marks a bar not written yet, so on the first frame the
            // view sets the bar and not the reverse.
            vec2 p = n;
            p[axis] = bar->value();
            setNormalizedPosition(p);
            n = normalizedPosition();
        }
        float contentLen = box.size()[axis];
        bar->setSize(contentLen > 0 ? std::min(1.0f, view.size()[axis] / contentLen) : 1.0f);
        bar->setValueWithoutNotify(n[axis]);
        // Read back from the bar, after its own clamping, so that the exact comparison next frame
        // differs only if something else moved it.
        barValues_[axis] = bar->value();
    }
}

void ScrollRect::lateUpdate() {
    syncScrollbars();
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // Without elapsed time the division below has no meaning; prevPosition_ stays, so the movement
    // counts in the next frame that has some.
    if (dt <= 0) return;
    if (dragging_) {
        vec2 v = (c->anchoredPosition - prevPosition_) / dt;
        // Smooths out uneven pointer steps: at dt = 0.02 the new sample weighs 0.2, and from 0.1
        // seconds up it replaces the old velocity.
        velocity_ = glm::mix(velocity_, v, std::min(1.0f, dt * 10));
    } else if (inertia && velocity_ != vec2(0)) {
        // The power makes the slowdown independent of frame rate: two half-second steps leave as
        // much as one full second.
        velocity_ *= std::pow(decelerationRate, dt);
        // Exponential decay would not reach zero in reasonable time, so speeds under one unit per
        // second are cut off.
        if (glm::length(velocity_) < 1.0f) velocity_ = vec2(0);
        moveContent(velocity_ * dt);
    } else {
        velocity_ = vec2(0);
    }
    prevPosition_ = c->anchoredPosition;
}

void ScrollRect::onCloned(const CloneMap& map) {
    content = map.mapAs(content.get());
    viewport = map.mapAs(viewport.get());
    horizontalScrollbar = map.mapAs(horizontalScrollbar.get());
    verticalScrollbar = map.mapAs(verticalScrollbar.get());
}

}  // namespace engine::ui
