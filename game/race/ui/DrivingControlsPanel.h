#pragma once
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

// "DrivingControlsCanvas": the on-screen driving controls of touch play (steering "Left" and
// "Right", "Brake", "Gas", "Boost") and the "RecoverButton", in a safe-area box "Controls" that
// RaceScreenLayout arranges. The whole canvas is switched off when the race ends.
engine::GameObject* buildDrivingControls(std::function<void()> onRecover);

}  // namespace game
