#pragma once
#include "game/core/Enums.h"

namespace game {

// One step of the animated XP bar: XP from..to at a pilot level, from one XP source.
struct FromTo {
    int from = 0;
    int to = 0;
    int tempLevel = 0;
    CircleType circleType = CircleType::nullXp;

    bool operator==(const FromTo&) const = default;
};

}  // namespace game
