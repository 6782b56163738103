/*
 * Drives one of three XP rings at a time from a shared value. Each update writes that value to the
 * ring picked by the current type; the others keep their last fill until a value of exactly 0
 * clears them all.
 */
#include "game/progression/BindCircleForImage.h"

#include <algorithm>

#include "engine/ui/Image.h"

namespace game {

engine::ui::Image* BindCircleForImage::ring(CircleType type) const {
    switch (type) {
        case CircleType::baseXP:
            return baseXPCircle;
        case CircleType::scoreXP:
            return scoreXPCircle;
        case CircleType::multiplierXP:
            return multiplierXPCircle;
        case CircleType::nullXp:
            break;
    }
    return nullptr;
}

void BindCircleForImage::update() {
    // The active ring never drops below 0.001 here, so after a reset to 0 the next update lifts it
    // to that sliver while the others stay at 0. The null type writes nothing.
    if (auto* r = ring(circleType)) r->fillAmount = std::max(rotateValue, 0.001f);
}

void BindCircleForImage::SetCircleRotateValue(float value) {
    if (value == 0.0f) SetAllCircleValuesToZero();
    rotateValue = value;
}

void BindCircleForImage::SetAllCircleValuesToZero() {
    for (auto* r : {baseXPCircle, scoreXPCircle, multiplierXPCircle})
        if (r) r->fillAmount = 0;
}

float BindCircleForImage::GetBaseFillAmountValue() const {
    return baseXPCircle ? baseXPCircle->fillAmount : 0.0f;
}

}  // namespace game
