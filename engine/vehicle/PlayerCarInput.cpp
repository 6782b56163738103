#include "engine/vehicle/PlayerCarInput.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/DrivingInput.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

std::function<DrivingInput(const VehicleController&)>& PlayerCarInput::source() {
    static std::function<DrivingInput(const VehicleController&)> fn;
    return fn;
}

namespace {
const bool defined = Engine::defineSubsystem(SubsystemId::Vehicle, {nullptr, [] { PlayerCarInput::source() = nullptr; }});
}  // namespace

void PlayerCarInput::fixedUpdate() {
    if (auto* ai = getComponent<AIDriver>(); ai && ai->isActiveAndEnabled()) return;
    auto* vc = getComponent<VehicleController>();
    if (!vc) return;
    auto& src = source();
    vc->input = src ? src(*vc) : DrivingControls::read(vc->useAccelerometerForSteer);
}

}  // namespace engine
