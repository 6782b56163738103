#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A scroll view's bar: the handle's length shows how much of the content is visible (size) and
// its place where the view is (value, 0..1). Dragging the handle or pressing the track moves it.
class Scrollbar : public Selectable, public DragHandler {
  public:
    enum class Direction { LeftToRight, BottomToTop };

    WeakRef<RectTransform> handleRect;
    Direction direction = Direction::BottomToTop;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float size() const { return size_; }
    void setSize(float s);

    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onCloned(const CloneMap& map) override;

  private:
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(vec2 screen);
    float value_ = 0.0f;
    float size_ = 0.2f;
};

}  // namespace engine::ui
