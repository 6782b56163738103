#pragma once
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine::ui {

// A sprite (a texture name in engine::TextureStore) or, with no sprite, a plain colour.
// Filled images show only `fillAmount` of the picture: a bar (horizontal/vertical) or a wedge
// swept about the centre (radial), as rings and tank gauges need.
class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: where the sweep starts.
    enum class Origin { Bottom = 0, Right = 1, Top = 2, Left = 3 };

    std::string sprite;  // empty = plain colour
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    Origin fillOrigin = Origin::Top;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    void setNativeSize();
    void populate(DrawListBuilder& out, const Affine& toScreen, const Rect& rect, float alpha) override;
    vec2 contentSize() const override;

    // The own-space polygon pieces of a fill (triangles, with uvs in 0..1 over the rect); public
    // so layouts and tests can reason about what is shown.
    struct Tri {
        vec2 p[3];
        vec2 uv[3];
    };
    std::vector<Tri> fillTriangles(const Rect& rect) const;
};

}  // namespace engine::ui
