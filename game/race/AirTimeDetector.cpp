#include "game/race/AirTimeDetector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/EventManager.h"

namespace game {

namespace {
// The car's origin sits on the road at rest: the ray starts this much higher, inside the body
// (which it does not hit), and the lift is taken off the distance.
constexpr float kRayLift = 0.5f;
// a hit this close means the car is on the ground (see fixedUpdate); the world's floor slab
// starts not far below the lowest road, so the short ray stops above it where it can
constexpr float kNearReach = kRayLift + 1.01f;
}  // namespace

void AirTimeDetector::awake() {
    body_ = getComponent<engine::Rigidbody>();
}

void AirTimeDetector::start() {
    carAirState = CarAirState::OnGround;
}

void AirTimeDetector::onEnable() {
    EventManager::OnCrash.add(this, &AirTimeDetector::CarCrashed);
}

void AirTimeDetector::onDisable() {
    EventManager::OnCrash.remove(this, &AirTimeDetector::CarCrashed);
    if (body_ && carAirState != CarAirState::OnGround) FreezeRotation(false);
}

void AirTimeDetector::CarCrashed(engine::GameObject* car) {
    if (car == &gameObject()) crashed = true;
}

void AirTimeDetector::FreezeRotation(bool freeze) {
    if (body_) body_->setFreezeRotation(freeze);
}

bool AirTimeDetector::castDown(float& distance) const {
    const engine::vec3 from = transform().position() + engine::vec3(0, kRayLift, 0);
    engine::vec3 hit(0);
    const float reach = groundRayLength + kRayLift;
    // the car's own colliders (and a trigger riding on it) are not the ground; a car on the road
    // finds it within a few metres, so that short ray goes first: the long one walks everything
    // down to the world's floor
    const float nearReach = std::min(reach, kNearReach);
    auto down = [&](float length) {
        return engine::Physics::raycastPoint(from, -engine::math::up, hit, length, layerMask,
                                             engine::QueryTriggers::Ignore, body_);
    };
    if (!down(nearReach) && (nearReach >= reach || !down(reach))) return false;
    distance = from.y - hit.y - kRayLift;
    return true;
}

void AirTimeDetector::RotateCarToVelocity() {
    if (!body_) return;
    const engine::vec3 v = body_->velocity();
    if (glm::dot(v, v) < 1e-6f) return;
    const engine::quat want = engine::math::lookRotation(glm::normalize(v), engine::math::up);
    transform().setRotation(glm::slerp(transform().rotation(), want, engine::Time::fixedDeltaTime()));
}

void AirTimeDetector::fixedUpdate() {
    float d = 0;
    if (!castDown(d)) {
        groundDistance = -1;
        if (carAirState != CarAirState::OnGround) flightSeconds += engine::Time::fixedDeltaTime();
        return;
    }
    groundDistance = d;
    if (d > 1.0f) {
        switch (carAirState) {
            case CarAirState::OnGround:
                carAirState = CarAirState::StartedFlying;
                crashed = false;
                flightSeconds = 0;
                break;
            case CarAirState::StartedFlying:
                FreezeRotation(true);
                carAirState = CarAirState::Flying;
                break;
            case CarAirState::Flying: {
                RotateCarToVelocity();
                const engine::vec3 v = body_ ? body_->velocity() : engine::vec3(0);
                if (crashed || glm::length(v) <= 0.00001f) carAirState = CarAirState::FlyingCrashed;
                break;
            }
            case CarAirState::FlyingCrashed:
                FreezeRotation(false);
                break;
            case CarAirState::Landed:
                break;
        }
        flightSeconds += engine::Time::fixedDeltaTime();
    } else if (carAirState != CarAirState::OnGround) {
        carAirState = CarAirState::OnGround;
        FreezeRotation(false);
        crashed = false;
    }
}

}  // namespace game
