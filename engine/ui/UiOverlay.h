#pragma once

namespace engine::ui {

// Puts the canvases on the renderer's screen overlay (engine::ScreenDraw): once a canvas is
// enabled, every frame's overlay includes buildDrawList(). Canvases call it themselves.
void ensureOverlaySource();
inline constexpr int OverlayOrder = 0;  // tools that draw over the game UI use a higher order

}  // namespace engine::ui
