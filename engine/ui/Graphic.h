#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class DrawListBuilder;

// Anything that draws into a canvas and can be hit by a pointer.
class Graphic : public Component {
  public:
    vec4 color{1, 1, 1, 1};
    bool raycastTarget = true;

    // Multiplied with `color` at drawing time; Selectable transitions set it, so the designed
    // colour stays what game code wrote.
    vec4 tint{1, 1, 1, 1};

    RectTransform* rectTransform() const { return getComponent<RectTransform>(); }

    // Adds this graphic's triangles. `toScreen` maps own space to screen pixels, `rect` is the
    // own-space box, `alpha` the canvas-group alpha above.
    virtual void populate(DrawListBuilder& out, const Affine& toScreen, const Rect& rect, float alpha) = 0;
    // Content size for layouts (text extent, sprite size); negative = none.
    virtual vec2 contentSize() const { return {-1, -1}; }

  protected:
    vec4 drawColor(float alpha) const {
        vec4 c = color * tint;
        c.a *= alpha;
        return c;
    }
};

}  // namespace engine::ui
