/*
 * Eases the camera towards a point behind and above the target, using only the car's level heading
 * so that pitch does not swing the view.
 */
#include "game/race/standin/ChaseCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/race/CreateCarOnLevel.h"

namespace game {

void ChaseCamera::lateUpdate() {
    if (!following) return;
    if (!target) {
        if (auto* spawner = engine::GameObject::findObjectOfType<CreateCarOnLevel>())
            if (spawner->myCar) target = &spawner->myCar->transform();
        if (!target) return;
    }
    engine::vec3 fwd = target->forward();
    fwd.y = 0;
    if (glm::dot(fwd, fwd) < 1e-6f) fwd = engine::math::forward;
    fwd = glm::normalize(fwd);
    engine::vec3 want = target->position() - fwd * distance + engine::vec3(0, height, 0);
    // At 60 frames a second this closes about 13% of the gap per frame; the cap at 1 stops frames
    // longer than 0.125 s from overshooting.
    float k = std::min(1.0f, 8.0f * engine::Time::deltaTime());
    transform().setPosition(glm::mix(transform().position(), want, k));
    transform().lookAt(target->position() + engine::vec3(0, 1, 0));
}

}  // namespace game
