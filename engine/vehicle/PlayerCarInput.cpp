#include "engine/vehicle/PlayerCarInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/DrivingInput.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

std::function<DrivingInput(const VehicleController&)>& PlayerCarInput::source() {
    static std::function<DrivingInput(const VehicleController&)> fn;
    static bool registered = false;
    if (!registered) {
        registered = true;
        Engine::addResetFunction([] { fn = nullptr; });
    }
    return fn;
}

void PlayerCarInput::fixedUpdate() {
    if (auto* ai = getComponent<AIDriver>(); ai && ai->isActiveAndEnabled()) return;
    auto* vc = getComponent<VehicleController>();
    if (!vc) return;
    auto& src = source();
    vc->input = src ? src(*vc) : DrivingControls::read(vc->useAccelerometerForSteer);
}

}  // namespace engine
