/*
 * Each frame takes the fraction 2 x frame time off the bar's value, 4% for a 0.02 s frame, until
 * it falls below 0.01 and the updates stop.
 */
#include "game/menu/ScrollBarEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"

namespace game {

float ScrollBarEffect::step(float v, float frameTime) {
    // Clamped, so a frame longer than 0.5 s lands on 0 and does not overshoot.
    return engine::math::lerp(v, 0.0f, engine::math::clamp01(2.0f * frameTime));
}

void ScrollBarEffect::start() {
    if (!scrollbar) scrollbar = getComponent<engine::ui::Scrollbar>();
    value = 1;
    isScrollFinished = false;
    if (scrollbar) scrollbar->setValue(value);
}

void ScrollBarEffect::update() {
    if (isScrollFinished) return;
    value = step(value, engine::Time::deltaTime());
    if (scrollbar) scrollbar->setValue(value);
    if (value < 0.01f) isScrollFinished = true;
}

}  // namespace game
