#pragma once
// The race screen's look in one place: every figure over the 3D view is white (or a bright
// colour) with a dark outline on a dark backing, so it keeps a contrast of at least 4.5:1 over
// sky, asphalt or grass. The colours are the game's palette (engine/ui/UiTheme.h).
#include "engine/core/Math.h"
#include "engine/ui/UiTheme.h"

namespace game::hud {

namespace theme = engine::ui::theme;
inline const engine::vec4 White = theme::Ink;
inline const engine::vec4 Yellow = theme::Gold;
inline const engine::vec4 Green = theme::Good;
inline const engine::vec4 Red = theme::Bad;
inline const engine::vec4 Backing = theme::Panel;
inline const engine::vec4 ButtonColour = theme::Raised;
inline constexpr float Outline = 2.0f;  // canvas units
inline constexpr float Margin = 20.0f;  // from the safe area's edges

}  // namespace game::hud
