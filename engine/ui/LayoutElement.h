#pragma once
#include "engine/core/Component.h"

namespace engine::ui {

// Overrides the preferred size a layout gives this element; negative = not set.
class LayoutElement : public Component {
  public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    bool ignoreLayout = false;
};

}  // namespace engine::ui
