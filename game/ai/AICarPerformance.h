#pragma once
#include <vector>

#include "game/core/Enums.h"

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

}  // namespace game
