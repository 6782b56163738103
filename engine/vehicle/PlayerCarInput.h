#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/input/DrivingInput.h"

namespace engine {

class VehicleController;

// On the player's car: each physics step hands the player's controls to the controller. The
// controls come from `source`, which the input layer sets (on-screen buttons, keys, tilt when the
// controller asks for it, the steering wheel); without one it leaves the controller's input as
// code set it. An enabled
// AIDriver on the same car (--autopilot) drives instead.
class PlayerCarInput : public Component {
public:
    static std::function<DrivingInput(const VehicleController&)>& source();

    void fixedUpdate() override;
};

}  // namespace engine
