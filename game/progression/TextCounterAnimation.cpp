/*
 * Counts the text on its own object up from 0: SetNumbersAndStart arms a run, then update() writes
 * a formatted value each frame until it sets isAnimationEnded, which callers can poll.
 */
#include "game/progression/TextCounterAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/Strings.h"

namespace game {

engine::ui::Text* TextCounterAnimation::text() const {
    return gameObject().getComponent<engine::ui::Text>();
}

void TextCounterAnimation::awake() {
    if (auto* t = text()) {
        t->text = "0";
        textColor = t->color;
    }
}

void TextCounterAnimation::SetNumbersAndStart(float target, float start, float duration,
                                              const std::string& numberFormat) {
    toNumber = target;
    currentNumber = start;
    timeToExecute = duration;
    format = numberFormat;
    elapsedTime = 0;
    isAnimationEnded = false;
}

void TextCounterAnimation::show(float value) {
    if (auto* t = text()) t->text = Strings::Format(format, value);
}

void TextCounterAnimation::update() {
    if (isAnimationEnded) return;
    // A duration of 0 goes straight to the target instead of dividing by zero.
    const float k = timeToExecute > 0 ? std::clamp(elapsedTime / timeToExecute, 0.0f, 1.0f) : 1.0f;
    currentNumber = engine::math::lerp(0.0f, toNumber, k);
    show(currentNumber);
    elapsedTime += engine::Time::deltaTime();
    if (elapsedTime > timeToExecute) {
        elapsedTime = 0;
        isAnimationEnded = true;
        // k was taken before this frame's time was added, so the last value can fall short of the
        // target; currentNumber keeps that shorter value.
        show(toNumber);
    }
}

}  // namespace game
