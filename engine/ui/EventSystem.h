#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Graphic;

// Turns engine::Input touches (the mouse included) into pointer down/up, clicks and drags on the
// widgets under them. Runs in the input phase, right after Input's own update. A click is a press
// and release over the same widget without a drag; a drag starts once a pointer has moved
// dragThreshold pixels with a drag handler under its press point.
class EventSystem {
  public:
    // The top-most raycast target under a screen pixel (origin top-left), or null.
    static Graphic* hitTest(vec2 screen);
    // Every raycast target under the pixel, top-most first.
    static std::vector<Graphic*> hitTestAll(vec2 screen);
    static bool isPointerOverUI(vec2 screen) { return hitTest(screen) != nullptr; }

    static float dragThreshold();
    static void setDragThreshold(float pixels);  // default 10

    // Handles this frame's touches; the hook calls it.
    static void process();
    static void install();
    static void reset();
};

}  // namespace engine::ui
