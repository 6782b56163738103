/*
 * Merges on-screen buttons, keyboard, device tilt and an on-screen wheel into one driving record.
 * The setters only store state in one shared record; read() combines it with what Input holds at
 * that moment, so it belongs after Input's update in the frame. Steering sources are ranked: keys
 * and buttons set a value, tilt replaces it when asked for and available, and a held wheel
 * replaces both.
 */
#include "engine/input/DrivingInput.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace engine {

namespace {
struct State {
    std::array<bool, 6> buttons{};
    bool wheelHeld = false;
    float wheelSteer = 0;
    float tiltSensitivity = 2.0f;
};
State& st() {
    // never destroyed: components reach it from their destructors during static teardown
    static State& s = *new State;
    return s;
}
const bool defined = Engine::defineSubsystem(SubsystemId::Input, {nullptr, &DrivingControls::reset});
}  // namespace

void DrivingControls::setButton(Button b, bool held) {
    st().buttons[static_cast<int>(b)] = held;
}
bool DrivingControls::button(Button b) {
    return st().buttons[static_cast<int>(b)];
}
void DrivingControls::releaseAll() {
    st().buttons.fill(false);
    // wheelSteer may keep its old value, since read() looks at it only while wheelHeld is set.
    st().wheelHeld = false;
}
void DrivingControls::setWheel(bool held, float steer) {
    st().wheelHeld = held;
    st().wheelSteer = held ? std::clamp(steer, -1.0f, 1.0f) : 0.0f;
}
float DrivingControls::tiltSensitivity() {
    return st().tiltSensitivity;
}
void DrivingControls::setTiltSensitivity(float s) {
    st().tiltSensitivity = s;
}

DrivingInput DrivingControls::read(bool useTilt) {
    DrivingInput in;
    bool gas = button(Button::Gas) || Input::getKey(Key::Up) || Input::getKey('w');
    bool brake = button(Button::Brake) || Input::getKey(Key::Down) || Input::getKey('s');
    bool left = button(Button::Left) || Input::getKey(Key::Left) || Input::getKey('a');
    bool right = button(Button::Right) || Input::getKey(Key::Right) || Input::getKey('d');
    in.throttle = gas ? 1.0f : 0.0f;
    in.brake = brake ? 1.0f : 0.0f;
    // Left and right held together cancel out: 1 - 1 = 0.
    in.steer = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    // At the default sensitivity of 2, x = 0.3 steers 0.6, while x = 0.8 gives 1.6 and is clamped
    // to 1.
    if (useTilt && Input::tiltAvailable())
        in.steer = std::clamp(Input::acceleration().x * st().tiltSensitivity, -1.0f, 1.0f);
    if (st().wheelHeld) in.steer = st().wheelSteer;
    in.handbrake = button(Button::Handbrake) || Input::getKey(Key::Space);
    in.boost = button(Button::Boost) || Input::getKey(Key::LeftShift) || Input::getKey('n');
    return in;
}

void DrivingControls::reset() {
    auto& s = st();
    s.buttons.fill(false);
    s.wheelHeld = false;
    s.wheelSteer = 0;
    s.tiltSensitivity = 2.0f;
}

}  // namespace engine
