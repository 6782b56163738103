#pragma once
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

// "DrivingControlsCanvas": the on-screen driving controls of touch play in a safe-area box
// "Controls" that RaceScreenLayout arranges: the steering panels "ArrowCarControl" (arrows "Left"
// and "Right", or its "SteeringWheel") and "TiltCarControl", which CarControlSelector picks by
// the car-control setting; "Brake", "Gas", "Boost" and the "RecoverButton". The whole canvas is
// switched off when the race ends.
engine::GameObject* buildDrivingControls(std::function<void()> onRecover);

}  // namespace game
