/*
 * Turns the checkpoints into a set of camera poles, then films the car from them. Each TrackCar
 * call picks a pole, moves the camera there, aims it a little above the car and leaves the
 * matching zoom in fieldOfView. Poles are kept once placed; while there are none, each call with a
 * car tries again and otherwise just turns the camera where it stands.
 */
#include "game/race/TracksideCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/race/CheckPointList.h"

namespace game {

using engine::vec3;

void TracksideCamera::start() {
    if (poles.empty()) placePoles();
}

void TracksideCamera::placePoles() {
    auto* listGO = engine::GameObject::findWithTag("CheckPointList");
    auto* list = listGO ? listGO->getComponent<CheckPointList>() : nullptr;
    if (!list) return;
    int i = 0;
    for (auto* cp : list->CheckPointArray()) {
        if (!cp) continue;
        // alternate sides; stop a metre short of the wall
        vec3 side = cp->rotation() * engine::math::right * ((i++ % 2) ? -1.0f : 1.0f);
        side.y = 0;
        // A checkpoint whose right axis is vertical has no level side to stand on, and normalizing
        // a zero vector would give NaN, so it gets no pole.
        if (glm::dot(side, side) < 1e-6f) continue;
        side = glm::normalize(side);
        const vec3 from = cp->position() + vec3(0, poleHeight, 0);
        float reach = sideReach;
        engine::RaycastHit hit;
        if (engine::Physics::installed() &&
            engine::Physics::raycast(from, side, hit, sideReach, engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggers::Ignore))
            reach = std::max(0.0f, hit.distance - 1.0f);
        // With no wall hit the pole stands the full sideReach out; a wall 6 m away gives 5 m.
        poles.push_back(from + side * reach);
    }
}

void TracksideCamera::TrackCar(engine::Transform* car, engine::Transform& camera) {
    if (!car) return;
    if (poles.empty()) placePoles();
    const vec3 p = car->position();
    if (poles.empty()) {
        camera.lookAt(p + vec3(0, 1, 0));
        return;
    }
    int best = 0;
    float bestD = 1e30f;
    for (int i = 0; i < static_cast<int>(poles.size()); ++i) {
        const float d = glm::length(poles[static_cast<std::size_t>(i)] - p);
        if (d < bestD) bestD = d, best = i;
    }
    // keep the pole until another one is clearly nearer: no flicker between two
    if (tracking && current_ >= 0 && current_ != best &&
        glm::length(poles[static_cast<std::size_t>(current_)] - p) < bestD + 8.0f)
        best = current_;
    // With the nearest pole 25 m away, the current one is kept at 30 m (under 25 + 8) and dropped
    // at 34 m.
    current_ = best;
    tracking = true;
    camera.setPosition(poles[static_cast<std::size_t>(current_)]);
    camera.lookAt(p + vec3(0, 1, 0));
    // zoom so the car keeps about the same size on screen however far the pole is
    const float d = std::max(1.0f, glm::length(p - camera.position()));
    // At 20 m this gives about 39 degrees; nearer than about 12 m the limit of 60 holds.
    fieldOfView = std::clamp(2.0f * std::atan(7.0f / d) * engine::math::Rad2Deg, 8.0f, 60.0f);
}

}  // namespace game
