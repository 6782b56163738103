#pragma once
// Input state the game reads each frame. The window backend feeds it; tests feed it directly.
// (The input module owns and extends this header; the feed functions below are the contract with
// the window backend.)
#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Began, Moved, Ended, Cancelled };

class Input {
public:
    // Feeding (window backend / tests). Key codes are SDL keycodes.
    static void feedKey(int keycode, bool down);
    static void feedPointer(int id, float x, float y, PointerPhase phase);  // pixels, origin top-left
    static void feedTilt(const vec3& acceleration);                          // in g, device axes
    static void feedBack();                                                  // the back key
};

}  // namespace engine
