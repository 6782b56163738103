#pragma once
#include <vector>

#include "game/core/Enums.h"

namespace engine {
class GameObject;
class VehicleController;
class WheelCollider;
}  // namespace engine

namespace game {

// One tuning value of an AI level: Engine is a displayed top speed (km/h), Transmision an engine
// torque, Brake a brake torque, Control a wheel friction multiplier; other types do nothing.
struct AICarPerformance {
    tuneTypeEnum performanceType = tuneTypeEnum::Engine;
    float value = 0;
    bool operator==(const AICarPerformance&) const = default;
};

// The performance of one AI level; `level` is informative, the look-up is by position.
struct AICarLevelPerformances {
    int level = 0;
    std::vector<AICarPerformance> AICarPerformances;
    bool operator==(const AICarLevelPerformances&) const = default;
};

// Sets a car's top speed and engine torque (both times `multiplier`), brake torque and wheel
// grip from one level; returns the car's wheels when the level set their grip.
std::vector<engine::WheelCollider*> applyAILevel(engine::GameObject& car, engine::VehicleController& vc,
                                                 const AICarLevelPerformances& level, float multiplier);

}  // namespace game
