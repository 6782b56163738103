/*
 * Places and aims the race camera each frame, either chasing the player's car or riding on a mount
 * point. The car-loaded event hands over the car, and GetPlayerCar looks up its body and mounts
 * and resets the chase history. Update smooths the speed and applies the field of view; lateUpdate
 * then picks the view from the cycle count and moves the camera. The field of view chosen there
 * reaches the camera in the next update.
 */
#include "game/race/RaceCarCamera.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/race/TracksideCamera.h"

namespace game {

using engine::vec3;

// An unknown word leaves mode untouched, so a caller can set its default beforehand.
bool parseCameraMode(std::string_view word, CameraMode& mode) {
    std::string w(word);
    for (auto& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (w == "TPS")
        mode = CameraMode::TPS;
    else if (w == "FPS")
        mode = CameraMode::FPS;
    else if (w == "WHEEL")
        mode = CameraMode::WHEEL;
    else if (w == "FIXED")
        mode = CameraMode::FIXED;
    else
        return false;
    return true;
}

// Cycle positions are not the enum values: FPS is 2 in the enum but 1 in the cycle, and WHEEL is
// the reverse. Casting the mode would swap those two views.
int cycleIndexOf(CameraMode mode) {
    switch (mode) {
        case CameraMode::TPS:
            return 0;
        case CameraMode::FPS:
            return 1;
        case CameraMode::WHEEL:
            return 2;
        case CameraMode::FIXED:
            return 3;
    }
    return 0;
}

namespace {
// Turns the short way round: from 350 to 10 the difference of -340 becomes 20, so halfway gives
// 360. The result is not wrapped back into one turn.
float lerpAngle(float a, float b, float t) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return a + d * engine::math::clamp01(t);
}
float yawOf(const engine::Transform& t) {
    vec3 f = t.forward();
    return std::atan2(f.x, f.z) * engine::math::Rad2Deg;
}
bool isZero(const vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}
}  // namespace

void RaceCarCamera::awake() {
    cam = gameObject().getComponentInChildren<engine::Camera>();
}

void RaceCarCamera::onEnable() {
    EventManager::OnCarLoaded.add(this, &RaceCarCamera::SetPlayerCar);
}

void RaceCarCamera::onDisable() {
    EventManager::OnCarLoaded.remove(this, &RaceCarCamera::SetPlayerCar);
}

// Passing null lets go of the car, which stops lateUpdate and allows SetPlayerCar to accept the
// next car announced.
void RaceCarCamera::playerCar(engine::Transform* car) {
    playerCar_ = car;
    if (!car) playerRigid_ = nullptr;
    GetPlayerCar();
}

void RaceCarCamera::SetPlayerCar(engine::GameObject* player) {
    // the player's car is announced first; AI cars that follow are not followed
    if (!player || playerCar_) return;
    playerCar(&player->transform());
    if (playerCar_) transform().setPosition(playerCar_->position());
}

// Update calls this again each frame while the car has no rigidbody, so the lookup is retried.
// Zeroing targetPosition tells chase to start afresh behind the car.
void RaceCarCamera::GetPlayerCar() {
    if (!playerCar_) return;
    auto& car = playerCar_->gameObject();
    playerRigid_ = car.getComponent<engine::Rigidbody>();
    hoodCamera = playerCar_->find("HoodCamera");
    wheelCamera = playerCar_->find("WheelCamera");
    fixedCamera = engine::GameObject::findObjectOfType<TracksideCamera>();
    transform().setPosition(playerCar_->position());
    transform().setRotation(playerCar_->rotation() * engine::math::euler(10, 0, 0));
    targetPosition = pastTargetPosition = pastFollowerPosition = vec3(0);
    goalHeight_ = playerCar_->position().y + height;
}

void RaceCarCamera::ChangeCamera() {
    cameraSwitchCount = cameraSwitchCount >= 3 ? 0 : cameraSwitchCount + 1;
    if (fixedCamera) fixedCamera->StopTracking();
}

void RaceCarCamera::update() {
    if (!playerCar_ || !playerRigid_) {
        GetPlayerCar();
        return;
    }
    const float dt = engine::Time::deltaTime();
    // The factor 3.6 turns m/s into km/h. This smoothed value lags behind the real speed and
    // serves as the stiffness of the chase.
    speed = engine::math::lerp(speed, glm::length(playerRigid_->velocity()) * 3.6f, dt * 0.5f);
    if (index > 0) index -= 5 * dt;
    if (cam) cam->fieldOfView = targetFieldOfView;
}

// Follows a goal that moved evenly from q to g during the frame, starting from p, with an
// exponential approach of rate d. On one axis with p = 1, q = 2, g = 3 and t = 1, v is 1 and the
// result is 2: the camera keeps its lag of 1. A zero vector counts as not set yet and leaves the
// camera where it is, as does a t of 0, which would otherwise divide by zero.
vec3 RaceCarCamera::SmoothApproach(const vec3& p, const vec3& q, const vec3& g, float d) const {
    if (!std::isfinite(d) || isZero(p) || isZero(q) || isZero(g)) return transform().position();
    const float t = engine::Time::deltaTime() * d;
    if (t <= 0) return transform().position();
    const vec3 v = (g - q) / t;
    const float f = std::exp(-t);
    return g - v + (p - q + v) * f;
}

// Casts from 1 m above the car's position towards the wanted point. Without a car or physics, or
// when the two points nearly coincide and give no direction, the wanted point is returned
// unchanged.
vec3 RaceCarCamera::unblocked(const vec3& wanted) const {
    if (!playerCar_ || !engine::Physics::installed()) return wanted;
    const vec3 from = playerCar_->position() + vec3(0, 1, 0);
    vec3 dir = wanted - from;
    const float len = glm::length(dir);
    if (len < 1e-4f) return wanted;
    dir /= len;
    engine::RaycastHit hit;
    vec3 origin = from;
    // The ray runs past the goal by the margin, so a wall just behind the camera also pulls it in.
    float reach = len + wallMargin;
    // skip the car's own body
    for (int tries = 0; tries < 4; ++tries) {
        if (!engine::Physics::raycast(origin, dir, hit, reach, engine::Physics::DefaultRaycastLayers,
                                      engine::QueryTriggers::Ignore))
            return wanted;
        if (!playerRigid_ || hit.rigidbody != playerRigid_) {
            // A wall 5 m along the ray puts the camera at 4.6 m. The floor of 0.2 m keeps it from
            // landing on or behind the start of the ray when the wall is very close.
            const float at = glm::dot(hit.point - from, dir) - wallMargin;
            return from + dir * std::max(0.2f, at);
        }
        // Restarts 1 cm beyond the car's own surface and shortens the reach by the same step, so
        // the far end of the ray stays put.
        const float step = glm::dot(hit.point - origin, dir) + 0.01f;
        origin += dir * step;
        reach -= step;
        if (reach <= 0) return wanted;
    }
    return wanted;
}

void RaceCarCamera::borrow(engine::Transform* from, float fov) {
    // The pose and field of view are set only when the parent changes; after that the camera is
    // carried along by its parent.
    if (transform().parent() != from) {
        transform().setParent(from, false);
        transform().setLocalPosition(vec3(0));
        transform().setLocalRotation(engine::quat(1, 0, 0, 0));
        targetFieldOfView = fov;
    }
}

void RaceCarCamera::chase(float dt) {
    if (transform().parent()) transform().setParent(nullptr, true);
    const vec3 carPos = playerCar_->position();
    // A zero goal means the first chase frame for this car, so the camera is placed directly
    // instead of gliding in. Flattening the car's forward keeps the start level, with world
    // forward as fallback when the car points straight up or down.
    if (isZero(targetPosition)) {
        vec3 fwd = playerCar_->forward();
        fwd.y = 0;
        fwd = glm::dot(fwd, fwd) > 1e-6f ? glm::normalize(fwd) : engine::math::forward;
        targetPosition = carPos - fwd * distance + vec3(0, height, 0);
        transform().setPosition(unblocked(targetPosition));
        goalHeight_ = targetPosition.y;
        pastFollowerPosition = transform().position();
        pastTargetPosition = targetPosition;
    }
    // field of view: wider with nitro, breathing with the shake phase
    const float goalFov = (nitroOn ? maximumFOV_Nitro : maximumFOV) + 5 * std::cos(index);
    // With index at rest near 0 the cosine adds its full 5 degrees, so the goal is about 75, or 95
    // on nitro.
    const float current = cam ? cam->fieldOfView : targetFieldOfView;
    targetFieldOfView = engine::math::lerp(current, goalFov, dt * 5);

    // yaw: behind the car, turned aside when it reverses
    const float carKmh = playerRigid_ ? glm::length(playerRigid_->velocity()) * 3.6f : 0;
    // Overwrites the public field on each chase frame, so a value set elsewhere does not last. At
    // 5 km/h the blend is 0.5, which gives 1.5.
    rotationDamping = engine::math::lerp(1, 2, carKmh * 0.1f);
    float vz = playerRigid_ ? glm::dot(playerRigid_->velocity(), playerCar_->forward()) : 0;
    // Only backward speed survives, capped at 5 m/s. Times 18, reversing at 2 m/s turns the view
    // 36 degrees and the cap gives 90.
    vz = std::clamp(vz, -5.0f, 0.0f);
    const float yaw = lerpAngle(yawOf(transform()), yawOf(*playerCar_) + vz * 18, dt * rotationDamping);
    // The rotation is level at this point so that the forward read below gives a horizontal
    // offset; lookAt adds the tilt at the end.
    transform().setRotation(engine::math::euler(0, yaw, 0));

    // Height is eased apart from the horizontal position, so bumps reach the camera softened. At
    // 0.02 s per frame the default damping closes a tenth of the gap.
    goalHeight_ = engine::math::lerp(goalHeight_, carPos.y + height, heightDamping * dt);
    const vec3 fwd = transform().forward();
    targetPosition = vec3(carPos.x - fwd.x * distance, goalHeight_, carPos.z - fwd.z * distance);

    // Once the smoothed speed has caught up, the camera trails its goal by roughly 1 / 3.6 = 0.28
    // m at a steady pace. The minimum of 0.1 keeps the approach working when the car stands still.
    vec3 next =
        SmoothApproach(pastFollowerPosition, pastTargetPosition, targetPosition, std::max(speed, 0.1f));
    transform().setPosition(unblocked(next));
    pastFollowerPosition = transform().position();
    pastTargetPosition = targetPosition;
    transform().lookAt(carPos + vec3(0, 1, 0), engine::math::up);
}

void RaceCarCamera::lateUpdate() {
    // nobody sees the view in a headless race, and it takes no part in the rules: the batch runs
    // keep their pace (its wall check alone cost a ray cast each frame)
    if (engine::Application::isHeadless()) return;
    if (!playerCar_ || !playerRigid_ || !playerCar_->gameObject().activeInHierarchy()) return;
    if (engine::Input::getKeyDown('c')) ChangeCamera();
    // The count decides the view and cameraMode is rewritten from it each frame, so a mode has to
    // be selected through the count, using cycleIndexOf.
    switch (cameraSwitchCount) {
        case 1:
            cameraMode = CameraMode::FPS;
            break;
        case 2:
            cameraMode = CameraMode::WHEEL;
            break;
        case 3:
            cameraMode = CameraMode::FIXED;
            break;
        default:
            cameraMode = CameraMode::TPS;
            break;
    }
    // Taken before any view moves the camera, because chase needs last frame's position and goal
    // before it writes new ones.
    pastFollowerPosition = transform().position();
    pastTargetPosition = targetPosition;
    const float dt = engine::Time::deltaTime();
    auto skip = [this] {
        // a view the car or the track does not offer: the one after it is skipped as well
        ++cameraSwitchCount;
        // A missing hood goes from 1 through 2 to 3, the fixed view; a missing wheel goes from 2
        // through 3 and wraps to 0. The new view takes over in the next frame.
        ChangeCamera();
    };
    switch (cameraMode) {
        case CameraMode::TPS:
            chase(dt);
            break;
        case CameraMode::FPS:
            if (hoodCamera)
                borrow(hoodCamera, 70);
            else
                skip();
            break;
        case CameraMode::WHEEL:
            if (wheelCamera)
                borrow(wheelCamera, 60);
            else
                skip();
            break;
        case CameraMode::FIXED:
            if (fixedCamera) {
                // Detaches first, so a car mount used before no longer carries the camera along.
                if (transform().parent()) transform().setParent(nullptr, true);
                fixedCamera->TrackCar(playerCar_, transform());
                targetFieldOfView = fixedCamera->fieldOfView;
            } else {
                skip();
            }
            break;
    }
}

}  // namespace game
