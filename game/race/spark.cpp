/*
 * Turns its object a little each frame, scaled by deltaTime to stay frame-rate independent.
 */
#include "game/race/spark.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void spark::update() {
    transform().rotate(engine::vec3(0, 0, 1), 30.0f * engine::Time::deltaTime());
}

}  // namespace game
