/*
 * Writes the values of one AI level onto a car, walking the list in order, so a type listed twice
 * ends with its last value.
 */
#include "game/ai/AICarPerformance.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/SpeedEquationSolver.h"

namespace game {

std::vector<engine::WheelCollider*> applyAILevel(engine::GameObject& car, engine::VehicleController& vc,
                                                 const AICarLevelPerformances& level, float m) {
    std::vector<engine::WheelCollider*> wheels;
    for (const auto& perf : level.AICarPerformances) {
        switch (perf.performanceType) {
            case tuneTypeEnum::Engine:
                // The table value is converted before scaling, so the multiplier acts on the
                // converted speed, not on the displayed one.
                vc.topSpeed = SpeedEquationSolver::GetRealSpeed(perf.value) * m;
                break;
            case tuneTypeEnum::Transmision:
                vc.engineTorque = perf.value * m;
                break;
            case tuneTypeEnum::Brake:
                // Brake torque and grip ignore the multiplier.
                vc.brakeTorque = perf.value;
                break;
            case tuneTypeEnum::Control:
                wheels = car.getComponentsInChildren<engine::WheelCollider>(true);
                for (auto* w : wheels) w->frictionMultiplier = perf.value;
                break;
            default:
                break;
        }
    }
    // Empty when the level has no Control entry, even if the car has wheels.
    return wheels;
}

}  // namespace game
