#pragma once
// The one record the player's controls, the AI driver and a replay all drive a car through.

namespace engine {

struct DrivingInput {
    float steer = 0;     // -1 full left .. +1 full right
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1
    bool handbrake = false;
    bool boost = false;  // nitro held
};

// The player's driving controls gathered from the on-screen buttons (gas, brake, left, right,
// boost), the keyboard (arrows/WASD, Space handbrake, Shift or N boost) and, when asked for, tilt.
class DrivingControls {
  public:
    enum class Button { Gas, Brake, Left, Right, Boost, Handbrake };

    // On-screen buttons report being held (engine/ui DrivingButton does this).
    static void setButton(Button button, bool held);
    static bool button(Button button);
    // Releases every on-screen button (a canvas hidden mid-press must not leave the gas stuck).
    static void releaseAll();
    // An on-screen steering wheel held by a finger: while held its -1..+1 replaces the other steer.
    static void setWheel(bool held, float steer = 0);

    // The combined record for this frame. With useTilt the steer comes from the device tilt
    // (Input::acceleration().x scaled by tiltSensitivity, clamped), falling back to keys/buttons
    // when no tilt sensor reports.
    static DrivingInput read(bool useTilt = false);

    static float tiltSensitivity();  // default 2: a 0.5 g tilt is full lock
    static void setTiltSensitivity(float s);

    static void reset();
};

}  // namespace engine
