#include "game/race/Fracture_T.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/race/TrackProps.h"

namespace game {

void pushBodiesAround(engine::vec3 point, float radius, float power) {
    std::set<engine::Rigidbody*> pushed;
    for (auto* c : engine::Physics::overlapSphere(point, radius, engine::Physics::AllLayers,
                                                  engine::QueryTriggers::Ignore)) {
        auto* body = c->attachedRigidbody();
        if (!body || body->isKinematic() || !pushed.insert(body).second) continue;
        body->addExplosionForce(power, point, radius, 3.0f, engine::ForceMode::Impulse);
    }
}

void Fracture_T::awake() {
    if (wholeObject) wholeObject->setActive(true);
    if (objectPartsParent) objectPartsParent->setActive(false);
}

void Fracture_T::onTriggerEnter(engine::Collider& other) {
    if (broken_ || !other.gameObject().compareTag("PlayerCarCollider")) return;
    broken_ = true;
    if (auto* box = getComponent<engine::BoxCollider>()) box->setEnabled(false);
    if (wholeObject) wholeObject->setActive(false);
    if (objectPartsParent) {
        objectPartsParent->setActive(true);
        knockPieces(other);
    }
    TrackProps::setOff(*this, true);
    // the pieces (children) go with it
    engine::destroy(&gameObject(), 2.0f);
}

void Fracture_T::knockPieces(engine::Collider& car) {
    // The pieces never touch a car (one wedged under it would spoil the player's line), so they
    // take the car's blow here: thrown ahead a little faster than it goes, up, and out of its lane
    // to the side they sat on.
    auto* body = car.attachedRigidbody();
    const engine::vec3 carVelocity = body ? body->velocity() : engine::vec3(0);
    const engine::Transform& carT = body ? body->transform() : car.transform();
    const engine::vec3 carCentre = carT.position();
    const engine::vec3 right = carT.right();
    int k = 0;
    for (auto* piece : objectPartsParent->getComponentsInChildren<engine::Rigidbody>()) {
        float side = glm::dot(piece->transform().position() - carCentre, right);
        float out = (side >= 0 ? 1.0f : -1.0f) * (4.0f + static_cast<float>(k % 3));
        piece->setVelocity(carVelocity * 1.2f + right * out + engine::vec3(0, 4.5f + 0.5f * (k % 2), 0));
        piece->setAngularVelocity(engine::vec3(3 + k, 5, -2 - k));
        ++k;
    }
}

void Fracture_T::Explode(engine::vec3 point) {
    startRoutine(ExplodeAtEndOfFrame(point));
}

engine::Routine Fracture_T::ExplodeAtEndOfFrame(engine::vec3 point) {
    co_await engine::endOfFrame();
    pushBodiesAround(point, explodeRadius, explodePower);
}

}  // namespace game
