/*
 * Times how long the car announced by OnCarLoaded stays lost, then sends it back through
 * ResetCarOnDoubleTap. update() refreshes hint_, the nearest racing line point, and isLost()
 * compares the car with the road there. One frame that is not lost clears lostFor_, so separate
 * short spells do not add up.
 */
#include "game/race/CarAutoReset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RacingLine.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/ResetCarOnDoubleTap.h"

namespace game {

void CarAutoReset::start() {
    if (!recover) recover = getComponent<ResetCarOnDoubleTap>();
    if (!line) line = engine::GameObject::findObjectOfType<engine::RacingLine>();
}

void CarAutoReset::onEnable() {
    EventManager::OnCarLoaded.add(this, &CarAutoReset::CarLoaded);
}
void CarAutoReset::onDisable() {
    EventManager::OnCarLoaded.remove(this, &CarAutoReset::CarLoaded);
}

void CarAutoReset::CarLoaded(engine::GameObject* car) {
    if (!car) return;
    car_ = car;
    controller_ = car->getComponent<engine::VehicleController>();
    checkpoints_ = nullptr;
    // CarCheckPointController moves itself from the car's root to this collider, so it is looked
    // up here; without it a reset goes to checkpoint 0.
    if (auto* body = car->transform().find("Chassis/ColliderMesh/BodyCollider"))
        checkpoints_ = body->gameObject().getComponent<CarCheckPointController>();
    hint_ = -1;
    lostFor_ = 0;
}

bool CarAutoReset::isLost() const {
    if (!car_) return false;
    const engine::Transform& t = car_.get()->transform();
    if (t.up().y < upsideDownY) return true;
    if (!line || line->count() == 0) return false;
    const engine::vec3 p = t.position();
    const int i = line->nearest(p, hint_);
    const engine::vec3 d = p - line->points[static_cast<std::size_t>(i)];
    // Height is left out, so a high jump above the road is not lost. With a half-width of 5 and
    // the default margin of 6, the limit is 11 m from the nearest point.
    const float across = glm::length(engine::vec3(d.x, 0, d.z));
    const float halfWidth = i < static_cast<int>(line->halfWidths.size()) ? line->halfWidths[i] : 6.0f;
    return across > halfWidth + offRoadMargin || d.y < -belowRoad;
}

void CarAutoReset::update() {
    // only while the player drives: not in the count-down, not after the finish
    if (!car_ || !controller_ || !controller_->canControl || !recover) {
        lostFor_ = 0;
        return;
    }
    if (line && line->count() > 0) hint_ = line->nearest(car_->transform().position(), hint_);
    lostFor_ = isLost() ? lostFor_ + engine::Time::deltaTime() : 0.0f;
    if (lostFor_ < resetAfter) return;
    // Cleared even when ResetCarTo fails, so the next try comes after another resetAfter seconds.
    lostFor_ = 0;
    hint_ = -1;
    const int at = checkpoints_ ? checkpoints_->LastCheckPointInOrder() : 0;
    if (recover->ResetCarTo(at)) {
        // it comes back at rest: a car that was falling must not arrive at falling speed
        if (auto* rb = car_->getComponent<engine::Rigidbody>()) {
            rb->setVelocity(engine::vec3(0));
            rb->setAngularVelocity(engine::vec3(0));
        }
        ++timesReset;
    }
}

}  // namespace game
