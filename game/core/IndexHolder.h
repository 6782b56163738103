#pragma once
#include "engine/core/Component.h"

namespace game {

// Tells a generated or listed button's handler which list entry the button stands for.
class IndexHolder : public engine::Component {
  public:
    int index = 0;
};

}  // namespace game
