#pragma once
// The game's one look: the palette, the two faces and the corner radii. The factory helpers draw
// with these, so every screen built with them shares the style; a screen that needs a colour of
// its own takes it from here rather than writing a new one.
#include "engine/core/Math.h"

namespace engine::ui::theme {

// Deep navy panels under white text; warm orange for what the player acts on, cyan for gauges,
// gold for rewards (stars, coins, trophies).
inline const vec4 Backdrop{0.035f, 0.045f, 0.085f, 1};  // full-screen panels
inline const vec4 Panel{0.06f, 0.08f, 0.15f, 0.86f};    // boxes over the 3D view
inline const vec4 Raised{0.13f, 0.16f, 0.27f, 0.96f};   // rows and secondary buttons
inline const vec4 Edge{0.55f, 0.65f, 0.9f, 0.28f};      // hairline round panels and buttons
inline const vec4 Accent{1.0f, 0.52f, 0.1f, 1};         // primary buttons, the chosen item
inline const vec4 Cool{0.15f, 0.82f, 1.0f, 1};          // gauges, slider fills
inline const vec4 Gold{1.0f, 0.8f, 0.2f, 1};            // stars, coins, trophies
inline const vec4 Ink{0.97f, 0.98f, 1.0f, 1};           // text
inline const vec4 InkDim{0.68f, 0.74f, 0.86f, 1};       // captions, units
inline const vec4 Good{0.38f, 0.95f, 0.48f, 1};
inline const vec4 Bad{1.0f, 0.36f, 0.32f, 1};
inline const vec4 Shadow{0.0f, 0.0f, 0.02f, 0.45f};

// Corner radii in canvas units (1280x720 reference); the factory caps them at a third of the
// box's height so small boxes stay boxes, not pills, unless they ask for one.
inline constexpr float PanelRadius = 18;
inline constexpr float ButtonRadius = 16;
inline constexpr float SmallRadius = 8;
// How far above a panel's top its colour brightens (a soft sheen), 0..1.
inline constexpr float Sheen = 0.14f;

// The font pairing, as fontconfig patterns: a condensed bold for figures, titles and buttons,
// a humanist sans for reading. Texts of this size and up take the display face unless told.
inline constexpr const char* DisplayFamily = "Roboto Condensed:bold";
inline constexpr const char* BodyFamily = "Open Sans:semibold";
inline constexpr int DisplayFromSize = 30;

}  // namespace engine::ui::theme
