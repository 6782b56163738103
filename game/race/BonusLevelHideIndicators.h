#pragma once
#include "engine/core/Component.h"

namespace game {

// In the bonus level ("LevelBonus") its interface element is moved off the visible area.
class BonusLevelHideIndicators : public engine::Component {
  public:
    void start() override;
};

}  // namespace game
