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
const bool defined =
    Engine::defineSubsystem(SubsystemId::Vehicle, {nullptr, [] { PlayerCarInput::source() = nullptr; }});
}  // namespace

void PlayerCarInput::fixedUpdate() {
    auto* vc = getComponent<VehicleController>();
    if (!vc) return;
    // keys and buttons steer all or nothing: the lock follows the tyres' grip (the autopilot
    // steers by angle and needs the whole lock)
    const bool autopilot = [this] {
        auto* ai = getComponent<AIDriver>();
        return ai && ai->isActiveAndEnabled();
    }();
    vc->gripLimitedSteering = !autopilot;
    if (autopilot) return;
    auto& src = source();
    vc->input = src ? src(*vc) : DrivingControls::read(vc->useAccelerometerForSteer);
}

}  // namespace engine
