#pragma once
// Shorthands for scene builders that assemble screens in code: each makes a named child object
// with a RectTransform and the usual components, ready for child-path look-ups. Screens and panels
// are built with these, one `build...(parent, ...)` function per file under the subsystem that
// owns the screen. They draw in the game's one style (engine/ui/UiTheme.h): rounded panels with
// soft edges, buttons with a sheen and a hairline edge, the font pairing, the icons.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiIcons.h"
#include "engine/ui/UiTheme.h"

namespace engine::ui {

// Points of a parent box for the anchored helpers: a box anchored at TopRight has its own
// top-right corner at the parent's top-right corner, moved by `pos` (canvas units, y up).
namespace anchor {
inline const vec2 TopLeft{0, 1}, Top{0.5f, 1}, TopRight{1, 1};
inline const vec2 Left{0, 0.5f}, Center{0.5f, 0.5f}, Right{1, 0.5f};
inline const vec2 BottomLeft{0, 0}, Bottom{0.5f, 0}, BottomRight{1, 0};
}  // namespace anchor

// A screen-space canvas scaled for `reference` (the resolution the layout was designed for).
GameObject* makeCanvas(const std::string& name, vec2 reference = {1280, 720}, int sortingOrder = 0);

// A box centred on its anchor point: anchors/pivot at `anchor` (0..1 of the parent), `pos` from it.
RectTransform* makeRect(GameObject* parent, const std::string& name, vec2 pos, vec2 size,
                        vec2 anchor = {0.5f, 0.5f});
// A box that fills its parent, less `inset` on every side.
RectTransform* makeStretched(GameObject* parent, const std::string& name, float inset = 0);

Image* makeImage(GameObject* parent, const std::string& name, vec2 pos, vec2 size, vec4 color = {1, 1, 1, 1},
                 const std::string& sprite = {});
Text* makeText(GameObject* parent, const std::string& name, const std::string& text, vec2 pos, vec2 size,
               int fontSize = 24, Text::Anchor alignment = Text::Anchor::MiddleCenter);
// Anchored versions: the box's own point `anchor` sits at the parent's point `anchor` plus `pos`.
// A dark rounded backing panel that takes no taps.
Image* makePanel(GameObject* parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size,
                 vec4 color = theme::Panel);
// A text that takes no taps; `outline` (canvas units) draws a dark outline round the glyphs.
Text* makeLabel(GameObject* parent, const std::string& name, const std::string& text, vec2 anchor, vec2 pos,
                vec2 size, int fontSize, vec4 color = {1, 1, 1, 1}, float outline = 0);
// The same text filling an existing box (a panel's caption).
Text* addLabel(GameObject* box, const std::string& text, int fontSize, vec4 color = {1, 1, 1, 1},
               float outline = 0);
// A button with a "Text" caption that calls `onClick` when tapped.
Button* makeAnchoredButton(GameObject* parent, const std::string& name, const std::string& caption,
                           vec2 anchor, vec2 pos, vec2 size, std::function<void()> onClick,
                           vec4 color = theme::Raised);

// An image with a Button and a child "Text" label (display face); the primary colour by default.
Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, vec2 pos, vec2 size,
                   vec4 color = theme::Accent);
// A horizontal bar: "Background", "Fill Area/Fill" and an optional "Handle Slide Area/Handle".
Slider* makeSlider(GameObject* parent, const std::string& name, vec2 pos, vec2 size, bool withHandle = false);
// A box with a child "Checkmark" shown while on.
Toggle* makeToggle(GameObject* parent, const std::string& name, vec2 pos, vec2 size);

// --- the style's own pieces ---

// Gives an image the panel look: rounded by `radius` (capped at a third of its smaller side), a
// soft edge, and with `raised` the sheen and hairline edge of a button.
void stylePanel(Image* image, float radius = theme::PanelRadius, bool raised = false);
// An icon (a sprite of engine/ui/UiIcons.h) in a square box of `size`, taking no taps.
Image* makeIcon(GameObject* parent, const std::string& name, Icon icon, vec2 anchor, vec2 pos, float size,
                vec4 tint = {1, 1, 1, 1});
// A label in the display face: figures and titles whatever their size.
Text* makeFigure(GameObject* parent, const std::string& name, const std::string& text, vec2 anchor, vec2 pos,
                 vec2 size, int fontSize, vec4 color = theme::Ink, float outline = 0);
// A full-screen backdrop behind a screen's panels: stretched over the parent whatever its
// aspect, so wide phone screens show no edges.
Image* makeBackdrop(GameObject* parent, const std::string& name, vec4 color = theme::Backdrop);

}  // namespace engine::ui
