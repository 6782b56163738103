/*
 * Spins the turntable one fixed step at a time; a swipe turns it directly and sets the spin's
 * direction.
 */
#include "game/garage/Rotate.h"

#include "engine/core/GameObject.h"

namespace game {

void Rotate::fixedUpdate() {
    transform().rotate(engine::vec3(0, rotatingLeft ? rotationRate : -rotationRate, 0), engine::Space::World);
}

void Rotate::Drag(float dx) {
    if (dx == 0) return;
    transform().rotate(engine::vec3(0, dx * rotationRate * -2.0f, 0), engine::Space::World);
    rotatingLeft = dx < 0;
}

}  // namespace game
