#pragma once
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

struct PointerEventData {
    int pointerId = 0;
    vec2 position{0};  // screen pixels, origin top-left
    vec2 delta{0};     // since the previous event of this pointer
    vec2 pressPosition{0};
    Graphic* hit = nullptr;  // top-most graphic under the pointer when the event was made
    bool dragging = false;
};

// Interfaces a component implements (besides deriving from Component) to receive pointer events.
// The dispatcher sends each event to the nearest object, from the hit graphic up its parents,
// that has an enabled component implementing the interface.
struct PointerDownHandler {
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
struct PointerUpHandler {
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
struct PointerClickHandler {
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
struct BeginDragHandler {
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
struct DragHandler {
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
struct EndDragHandler {
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine::ui
