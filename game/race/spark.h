#pragma once
#include "engine/core/Component.h"

namespace game {

// A decorative spinner: turns about its own forward axis, 30 degrees a second.
class spark : public engine::Component {
  public:
    void update() override;
};

}  // namespace game
