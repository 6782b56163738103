#include "engine/vehicle/AIDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/RacingLine.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"

namespace engine {

void AIDriver::setSeed(std::uint32_t seed) {
    seed_ = seed;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    lateralOffset = (unit(rng) - 0.5f) * 2.4f;
    speedFactor = 0.94f + 0.06f * unit(rng);
    lookAheadScale_ = 0.9f + 0.2f * unit(rng);
}

void AIDriver::onCloned(const CloneMap& map) {
    if (vehicle) vehicle = map.mapAs(vehicle);
}

void AIDriver::start() {
    if (!vehicle) vehicle = getComponent<VehicleController>();
    if (!line) line = GameObject::findObjectOfType<RacingLine>();
    planSpeeds();
}

void AIDriver::planSpeeds() {
    plan_.clear();
    if (!line || line->count() < 2 || !vehicle) return;
    int n = line->count();
    float grip = vehicle->tyreGrip / 1.3f;
    if (vehicle->wheelColliders[0]) grip *= vehicle->wheelColliders[0]->frictionMultiplier;
    float lateral = cornerGrip * 9.81f * std::clamp(grip, 0.6f, 1.6f);
    // no top-speed cap here: the cap is applied as the car drives, from its top speed of the
    // moment (capping the braking curves afterwards gives the same plan)
    const float open = 1000.0f;
    plan_.resize(n);
    for (int i = 0; i < n; ++i) {
        float k = std::max(line->curvatureAt(i, 6.0f), line->curvatureAt(i, 14.0f));
        plan_[i] = k > 1e-5f ? std::min(open, std::sqrt(lateral / k)) : open;
    }
    // braking distance back from every slow point; twice round a closed line
    int passes = line->closed ? 2 : 1;
    for (int p = 0; p < passes; ++p)
        for (int i = n - 2 + (line->closed ? 1 : 0); i >= 0; --i) {
            int j = line->wrap(i + 1);
            float ds = glm::length(line->points[j] - line->points[i]);
            if (i < static_cast<int>(line->noBraking.size()) && line->noBraking[i]) ds = 0;
            plan_[i] = std::min(plan_[i], std::sqrt(plan_[j] * plan_[j] + 2.0f * brakeDecel * ds));
        }
}

void AIDriver::recoverOntoLine() {
    Rigidbody* rb = vehicle->rigidbody();
    float d = line->distanceAt(index_);
    vec3 p = line->positionAt(d) + vec3(0, 1.0f, 0);
    vec3 dir = line->directionAt(d);
    dir.y = 0;
    transform().setPositionAndRotation(p, math::lookRotation(glm::normalize(dir)));
    if (rb) {
        rb->setVelocity(vec3(0));
        rb->setAngularVelocity(vec3(0));
    }
    ++timesRecovered;
}

void AIDriver::scanAround() {
    around_.clear();
    // every car near a point ahead; a car's body reaches this far from its origin, so one just
    // outside the circle still counts when its nose is in it
    const float bodyReach = 2.5f;
    const vec3 centre = transform().position() + transform().forward() * (senseRadius * 0.35f);
    const float r = senseRadius + bodyReach;
    for (VehicleController* other : VehicleController::all()) {
        if (other == vehicle || other->gameObject().layer != VehicleController::VehicleLayer) continue;
        vec3 d = other->transform().position() - centre;
        if (glm::dot(d, d) < r * r) around_.emplace_back(other);
    }
}

AIDriver::Traffic AIDriver::readTraffic(const vec3& pos, float v, float myLateral, float halfWidth) {
    Traffic t;
    vec3 fwd = transform().forward();
    fwd.y = 0;
    if (glm::dot(fwd, fwd) < 1e-6f) return t;
    fwd = glm::normalize(fwd);
    const vec3 right = glm::normalize(glm::cross(math::up, fwd));
    const float laneHalf = 1.25f;  // half a car's width and a little air
    const float carLength = 4.6f;
    const float room = halfWidth - 1.4f;  // furthest a car's centre goes from the line
    float wishLeft = 0, wishRight = 0;
    for (auto& ref : around_) {
        VehicleController* other = ref.get();
        if (!other || !other->isActiveAndEnabled()) continue;
        vec3 rel = other->transform().position() - pos;
        float z = glm::dot(rel, fwd), x = glm::dot(rel, right);
        if (std::abs(rel.y) > 4.0f) continue;  // under a jump, over a bridge
        Rigidbody* orb = other->rigidbody();
        float vo = orb ? glm::dot(orb->velocity(), fwd) : 0.0f;
        if (z > 0 && z < 45.0f && std::abs(x) < 2.0f * laneHalf) {
            float gap = z - carLength;
            if (v > vo - 0.5f || gap < 3.0f) {
                // slow enough to come down to its speed before the gap is gone
                float usable = std::max(0.0f, gap - 2.5f);
                float safe =
                    std::sqrt(std::max(0.0f, vo) * std::max(0.0f, vo) + 2.0f * brakeDecel * 0.7f * usable);
                if (gap < 1.5f) safe = std::min(safe, std::max(0.0f, vo - 1.0f));
                t.followSpeed = std::min(t.followSpeed, safe);
                t.blocked = true;
                // the side to pass on: the one with room between its car and the road's edge
                float otherLat = myLateral + x;
                float roomRight = room - otherLat, roomLeft = otherLat + room;
                if (passHold_ <= 0) {
                    passSide_ = roomRight >= roomLeft ? 1.0f : -1.0f;
                    if (std::max(roomRight, roomLeft) < 2.4f) passSide_ = 0;
                    passHold_ = 1.5f;
                }
                if (passSide_ != 0) {
                    float targetLat = otherLat + passSide_ * 2.9f;
                    float want = std::clamp(targetLat, -room, room) - myLateral;
                    if (passSide_ > 0)
                        wishRight = std::max(wishRight, want);
                    else
                        wishLeft = std::min(wishLeft, want);
                }
            }
        }
        // alongside: keep a car's width between the two
        if (std::abs(z) < carLength + 1.0f && std::abs(x) < 3.0f) {
            float push = (3.0f - std::abs(x)) * (x > 0 ? -1.0f : 1.0f);
            if (push > 0)
                wishRight = std::max(wishRight, push);
            else
                wishLeft = std::min(wishLeft, push);
        }
    }
    t.lateralWish = wishRight + wishLeft;
    return t;
}

void AIDriver::fixedUpdate() {
    if (!vehicle || !line || plan_.empty()) return;
    const float dt = Time::fixedDeltaTime();
    DrivingInput in;
    vec3 pos = transform().position();
    index_ = line->nearest(pos, index_, 16);  // a step moves a car a metre or two
    // after a long way off the line (a reset, a spin) look everywhere again
    if (glm::length(line->points[index_] - pos) > 25.0f) index_ = line->nearest(pos);

    float v = vehicle->forwardSpeed() / 3.6f;
    float d = line->distanceAt(index_);
    float ahead = (lookAheadBase + lookAheadPerSpeed * std::max(v, 0.0f)) * lookAheadScale_;
    float dAhead = d + ahead;
    // the line where the car is and where it aims, each looked up once
    const RacingLine::Sample here = line->sampleAt(d, hereStretch_);
    const RacingLine::Sample aim = line->sampleAt(dAhead, aheadStretch_);
    vec3 dir = aim.direction;
    vec3 right = glm::normalize(glm::cross(math::up, dir));
    const float hwHere = here.halfWidth;

    // the cars around: a braking distance to the one ahead, a side to pass it on
    Traffic traffic;
    if (racePack) {
        if (--scanCountdown_ <= 0) {
            scanCountdown_ = 5;
            scanAround();
        }
        vec3 lineRight = glm::normalize(glm::cross(math::up, here.direction));
        float myLateral = glm::dot(pos - here.position, lineRight);
        traffic = readTraffic(pos, v, myLateral, hwHere);
    }
    passHold_ = std::max(0.0f, passHold_ - dt);
    {
        float goal = std::abs(traffic.lateralWish) > 0.05f ? packOffset_ + traffic.lateralWish : 0.0f;
        // back to the own line slowly, out of the way quicker
        float rate = (std::abs(traffic.lateralWish) > 0.05f ? 3.0f : 1.2f) * dt;
        packOffset_ += std::clamp(goal - packOffset_, -rate, rate);
    }
    const float room = std::max(0.0f, aim.halfWidth - 1.4f);
    float offset = std::clamp(
        std::clamp(lateralOffset, -aim.halfWidth * 0.5f, aim.halfWidth * 0.5f) + packOffset_, -room, room);
    vec3 target = aim.position + right * offset;
    vec3 local = transform().inverseTransformPoint(target);
    float angle = std::atan2(local.x, local.z) * math::Rad2Deg;
    float maxSteer = std::max(1.0f, vehicle->currentMaxSteerAngle());
    in.steer = std::clamp(angle / maxSteer, -1.0f, 1.0f);

    // slowest planned speed over the next stretch
    float want = plan_[index_];
    for (int k = 1; k <= 4; ++k) want = std::min(want, plan_[line->wrap(index_ + k)]);
    // the top speed as it is now (the race may have changed it since the plan was made)
    const float top = vehicle->topSpeed * (useBoost ? vehicle->nitroTopSpeedMultiplier : 1.0f) / 3.6f;
    want = std::min(want, top) * speedFactor;
    want = std::min(want, traffic.followSpeed);
    plannedSpeed_ = want;

    if (v < want - 1.0f) {
        in.throttle = std::clamp((want - v) / 4.0f + 0.4f, 0.0f, 1.0f);
    } else if (v > want + 1.5f) {
        in.brake = std::clamp((v - want) / 6.0f, 0.2f, 1.0f);
    } else {
        in.throttle = 0.35f;
    }
    // far off the heading: go gently until the nose points down the road again
    if (std::abs(angle) > 50.0f) in.throttle = std::min(in.throttle, 0.5f);

    // boost where the plan says the road stays fast for a while
    if (useBoost && v > 12.0f && std::abs(in.steer) < 0.25f && in.brake == 0 && !traffic.blocked) {
        bool open = true;
        for (int k = 0; k < 40 && open; k += 2) open = plan_[line->wrap(index_ + k)] * speedFactor > v + 6.0f;
        in.boost = open;
    }

    // stuck: pushing but not moving, or facing backwards; reverse out and rejoin
    bool racing = vehicle->canControl && vehicle->engineRunning;
    if (reverseTimer_ > 0) {
        reverseTimer_ -= dt;
        in = DrivingInput{};
        // back up a car length or two, not more
        in.brake = v > -3.5f ? 1.0f : 0.3f;
        in.steer = reverseSteer_;
    } else if (racing) {
        // facing the wrong way needs no rule of its own: full lock forward, and where a wall
        // stops that, back up on the other lock (a three-point turn)
        bool pushing = in.throttle > 0.3f && std::abs(v) < 1.0f;
        stuckTimer_ = pushing ? stuckTimer_ + dt : 0.0f;
        if (stuckTimer_ > 1.0f) {
            stuckTimer_ = 0;
            reverseTimer_ = 1.3f;
            reverseSteer_ = angle > 0 ? -1.0f : 1.0f;
            ++timesStuck;
        }
    }

    // in the air the wheels steer nothing; a locked wheel at touch-down spins the car
    if (!vehicle->isGrounded()) {
        in.steer = 0;
        in.boost = false;
        airTime_ = 0.5f;
    } else if (airTime_ > 0) {
        // just landed: ease back into the steering
        airTime_ -= dt;
        in.steer *= 0.4f;
    }

    // thrown off the road (over a wall) or on its roof for a while: back onto the line
    vec3 toCar = pos - line->points[index_];
    float off = glm::length(vec3(toCar.x, 0, toCar.z));
    bool outside = off > hwHere + 4.5f || toCar.y < -1.5f;
    offTrackTimer_ = (racing && outside) ? offTrackTimer_ + dt : 0.0f;
    if (offTrackTimer_ > 4.0f) {
        offTrackTimer_ = 0;
        recoverOntoLine();
    }
    // on its roof or side for a while: nothing to drive with any more
    if (racing && transform().up().y < 0.2f) {
        upsideDownTimer_ += dt;
        if (upsideDownTimer_ > 3.0f) {
            upsideDownTimer_ = 0;
            recoverOntoLine();
        }
    } else {
        upsideDownTimer_ = 0;
    }

    if (holdBoost) in.boost = true;
    vehicle->input = in;
    lastInput = in;
}

}  // namespace engine
