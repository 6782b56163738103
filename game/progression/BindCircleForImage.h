#pragma once
#include "engine/core/Component.h"
#include "game/core/Enums.h"

namespace engine::ui {
class Image;
}

namespace game {

// The three XP rings: the active one shows `rotateValue` every frame.
class BindCircleForImage : public engine::Component {
  public:
    engine::ui::Image* baseXPCircle = nullptr;
    engine::ui::Image* scoreXPCircle = nullptr;
    engine::ui::Image* multiplierXPCircle = nullptr;
    CircleType circleType = CircleType::baseXP;
    float rotateValue = 0;

    void update() override;
    // Exactly 0 first empties all three rings.
    void SetCircleRotateValue(float value);
    void SetAllCircleValuesToZero();
    float GetBaseFillAmountValue() const;
    engine::ui::Image* ring(CircleType type) const;
};

}  // namespace game
