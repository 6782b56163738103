#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

// A value between minValue and maxValue shown by a fill rectangle (its anchors follow the value)
// and an optional handle; pressing or dragging on it sets the value from the pointer.
class Slider : public Selectable, public DragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    WeakRef<RectTransform> fillRect;
    WeakRef<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void onPointerDown(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void awake() override;
    void onCloned(const CloneMap& map) override;

  private:
    void set(float v, bool notify);
    void updateVisuals();
    void setFromPointer(vec2 screen);
    float value_ = 0.0f;
};

}  // namespace engine::ui
