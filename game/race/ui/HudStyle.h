#pragma once
// The race screen's look in one place: every figure over the 3D view is white (or a bright
// colour) with a dark outline on a dark backing, so it keeps a contrast of at least 4.5:1 over
// sky, asphalt or grass.
#include "engine/core/Math.h"

namespace game::hud {

inline const engine::vec4 White{1, 1, 1, 1};
inline const engine::vec4 Yellow{1, 0.85f, 0.1f, 1};
inline const engine::vec4 Green{0.4f, 1, 0.4f, 1};
inline const engine::vec4 Red{1, 0.35f, 0.3f, 1};
inline const engine::vec4 Backing{0.02f, 0.03f, 0.06f, 0.7f};
inline const engine::vec4 ButtonColour{0.12f, 0.14f, 0.2f, 0.9f};
inline constexpr float Outline = 2.0f;  // canvas units
inline constexpr float Margin = 20.0f;  // from the safe area's edges

}  // namespace game::hud
