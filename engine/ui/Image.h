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

    // Plain-colour images only (no sprite, not partly filled): corners rounded by `cornerRadius`
    // and an edge that fades out over `edgeSoftness` (own units; at least a screen pixel, so the
    // edge is smooth at any scale, far more for a soft shadow). `borderWidth` draws a band of
    // `borderColor` inside the edge; `sheen` lightens the top and darkens the bottom (0..1).
    float cornerRadius = 0;
    float edgeSoftness = 0;
    float borderWidth = 0;
    vec4 borderColor{1, 1, 1, 0};
    float sheen = 0;
    bool rounded() const {
        return sprite.empty() && (cornerRadius > 0 || edgeSoftness > 0 || borderWidth > 0);
    }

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

  private:
    void populateRounded(DrawListBuilder& out, const Affine& toScreen, const Rect& rect, const vec4& fill,
                         float alpha);
};

}  // namespace engine::ui
