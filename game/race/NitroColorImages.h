#pragma once
#include "engine/core/Math.h"

namespace game {

// The tank bar's two colours: normal, and while air time refills it.
struct NitroColorImages {
    static inline const engine::vec4 originalColorImage{0, 0.92f, 1, 1};
    static inline const engine::vec4 bonusColorImage{1, 0.89f, 0, 1};
};

}  // namespace game
