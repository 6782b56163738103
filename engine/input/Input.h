#pragma once
// Input state the game reads each frame. The window backend feeds it; tests feed it directly.
// Fed events are queued and applied once per frame (engine Phase::Input), so "down" and "up"
// each last exactly one frame and a press released within one frame is still seen.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Began, Moved, Ended, Cancelled };

// Key codes are SDL keycodes; the ones the game uses are named here so game code needs no SDL.
namespace Key {
inline constexpr int Return = '\r';
inline constexpr int Escape = 0x1B;
inline constexpr int Backspace = '\b';
inline constexpr int Tab = '\t';
inline constexpr int Space = ' ';
inline constexpr int Right = 79 | (1 << 30);
inline constexpr int Left = 80 | (1 << 30);
inline constexpr int Down = 81 | (1 << 30);
inline constexpr int Up = 82 | (1 << 30);
inline constexpr int LeftCtrl = 224 | (1 << 30);
inline constexpr int LeftShift = 225 | (1 << 30);
inline constexpr int AcBack = 270 | (1 << 30);  // Android's back key as SDL reports it
inline constexpr int letter(char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}
}  // namespace Key

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    vec2 position{0};       // pixels, origin top-left
    vec2 deltaPosition{0};  // since the previous frame
    vec2 startPosition{0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // Feeding (window backend / tests). Key codes are SDL keycodes.
    static void feedKey(int keycode, bool down);
    static void feedPointer(int id, float x, float y, PointerPhase phase);  // pixels, origin top-left
    static void feedTilt(const vec3& acceleration);                         // in g, device axes
    static void feedBack();                                                 // the back key

    // Reading (after this frame's Phase::Input).
    static bool getKey(int keycode);      // held
    static bool getKeyDown(int keycode);  // went down this frame
    static bool getKeyUp(int keycode);    // went up this frame
    static bool anyKey();                 // some key held
    static bool anyKeyDown();             // some key went down this frame

    // Touches, mouse included: the window backend feeds a held mouse button as pointer MouseId,
    // and cancels pointers that are down when the window loses focus.
    static constexpr int MouseId = -1;
    static int touchCount();
    static const Touch& getTouch(int index);
    static const std::vector<Touch>& touches();

    // Device tilt in g; without a sensor the arrow keys / A, D tip it (x = +-0.5).
    static vec3 acceleration();
    static bool tiltAvailable();  // a sensor has reported

    // The back key this frame: fed back presses, Escape or Android's back keycode.
    static bool backPressed();

    // Applies queued events; the engine hook calls it. Tests may call it between frames too.
    static void update();
    // Makes sure the per-frame hook is in place (feeding and reading do it on their own).
    static void install();
    static void reset();
};

}  // namespace engine
