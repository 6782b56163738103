#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

// A text widget drawn with the UI font (UTF-8). Game code sets `text` directly.
class Text : public Graphic {
  public:
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    // The face of the font pairing: Auto takes the display face from theme::DisplayFromSize up
    // (figures, titles), the body face below.
    enum class Face { Auto, Body, Display };

    std::string text;
    int fontSize = 14;  // canvas units
    Face face = Face::Auto;
    Anchor alignment = Anchor::UpperLeft;
    bool wrap = true;  // break lines at the rect's width (words first)
    float lineSpacing = 1.0f;
    // An outline drawn around every glyph (canvas units; 0 for none), so the text reads over any
    // background: a white figure with a dark outline keeps its contrast on sky and on asphalt.
    float outlineWidth = 0;
    vec4 outlineColor{0, 0, 0, 1};

    Text() { color = {1, 1, 1, 1}; }

    // Size of the text unwrapped (width of the longest line, height of all lines), canvas units.
    float preferredWidth() const;
    float preferredHeight() const;

    void populate(DrawListBuilder& out, const Affine& toScreen, const Rect& rect, float alpha) override;
    vec2 contentSize() const override { return {preferredWidth(), preferredHeight()}; }
    // The font's face index this text draws with (Font::Body or Font::Display).
    int faceIndex() const;

  private:
    // The last layout, reused while nothing that shapes it changes (most texts, most frames).
    struct GlyphQuad {
        vec2 lo, hi;    // own space
        vec2 uv0, uv1;  // atlas, top-left and bottom-right
    };
    struct Layout {
        std::string text;
        int px = 0, fontSize = 0, face = 0;
        Anchor alignment = Anchor::UpperLeft;
        bool wrap = true;
        float lineSpacing = 0;
        Rect rect;
        unsigned generation = ~0u;
        std::vector<GlyphQuad> quads;
    };
    Layout layout_;
};

}  // namespace engine::ui
