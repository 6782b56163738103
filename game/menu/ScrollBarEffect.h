#pragma once
#include "engine/core/Component.h"
#include "engine/ui/Scrollbar.h"

namespace game {

// A list's intro: its bar starts at 1 (the far end) and eases to 0 (the start), once, slowing
// down as it gets there. Sits on the list's scroll bar.
class ScrollBarEffect : public engine::Component {
  public:
    engine::ui::Scrollbar* scrollbar = nullptr;  // the bar on this object when not set
    bool isScrollFinished = false;
    float value = 0;

    // One frame of the glide: Lerp(value, 0, 2 x frame time).
    static float step(float value, float frameTime);

    void start() override;
    void update() override;
};

}  // namespace game
