#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/DrivingInput.h"

namespace engine {

class VehicleController;

// On the player's car: each physics step hands the player's controls to the controller: the
// on-screen buttons, keys and (when the controller asks for it) tilt, as DrivingControls
// combines them, or what `source` returns when set (a replay, a steering-wheel widget). An enabled
// AIDriver on the same car (--autopilot) drives instead.
class PlayerCarInput : public Component {
  public:
    static std::function<DrivingInput(const VehicleController&)>& source();

    void fixedUpdate() override;
};

}  // namespace engine
