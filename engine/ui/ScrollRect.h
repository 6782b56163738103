#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// Drags its content inside the viewport (its own rect when no viewport is set), kept inside the
// content's bounds (clamped); after a flick the content glides on and slows down (inertia).
// The content is expected to be a child of the viewport. Content smaller than the view sticks
// to the view's top-left.
class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
  public:
    WeakRef<RectTransform> content;
    WeakRef<RectTransform> viewport;
    // Kept in step with the view every frame; moving a bar scrolls the view.
    WeakRef<Scrollbar> horizontalScrollbar;
    WeakRef<Scrollbar> verticalScrollbar;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    UiEvent<vec2> onValueChanged;     // normalized position

    // 0..1 per axis: (0,0) shows the lower-left end of the content, (0,1) its top.
    vec2 normalizedPosition() const;
    void setNormalizedPosition(vec2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
    vec2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = vec2(0); }

    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void lateUpdate() override;
    void onCloned(const CloneMap& map) override;

  private:
    RectTransform* viewRect() const;
    // View and content boxes in the view's own space; false without content.
    bool bounds(Rect& view, Rect& contentBox) const;
    // Shift that brings the content back inside its limits (zero when inside).
    vec2 overshoot() const;
    void moveContent(vec2 delta);
    void syncScrollbars();
    vec2 barValues_{-1, -1};  // what the bars were last set to
    bool dragging_ = false;
    vec2 velocity_{0};
    vec2 lastLocal_{0};
    vec2 prevPosition_{0};
};

}  // namespace engine::ui
