#pragma once
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

enum class CameraMode { TPS = 0, WHEEL = 1, FPS = 2, FIXED = 3 };
// "TPS", "FPS", "WHEEL", "FIXED" (any case) -> the mode; false for another word.
bool parseCameraMode(std::string_view word, CameraMode& mode);
// The cycle position that shows the mode (chase, hood, wheel, fixed).
int cycleIndexOf(CameraMode mode);

class TracksideCamera;

// The race camera on "RaceMainCamera": a chase view behind the player's car (speed-dependent
// stiffness, damped height, a wider view on nitro), or one of the views the car or the track
// lends it: the hood, a wheel, a trackside pole. Key C cycles chase, hood, wheel, fixed. The
// chase view never stays behind a wall or under the road: a ray from the car to the camera
// pulls it in front of what it hits.
class RaceCarCamera : public engine::Component {
  public:
    engine::Camera* cam = nullptr;
    CameraMode cameraMode = CameraMode::TPS;
    float distance = 6;
    bool nitroOn = false;
    float height = 2;
    float heightDamping = 5;
    float rotationDamping = 3;
    float targetFieldOfView = 60;
    float minimumFOV = 55;
    float maximumFOV = 70;
    float maximumFOV_Nitro = 90;
    int cameraSwitchCount = 0;
    engine::Transform* hoodCamera = nullptr;
    engine::Transform* wheelCamera = nullptr;
    TracksideCamera* fixedCamera = nullptr;
    engine::vec3 targetPosition{0};
    engine::vec3 pastFollowerPosition{0}, pastTargetPosition{0};
    float speed = 0;
    float index = 0;
    float wallMargin = 0.4f;  // how far in front of a hit the chase view stops

    engine::Transform* playerCar() const { return playerCar_; }
    void playerCar(engine::Transform* car);
    engine::Rigidbody* playerRigid() const { return playerRigid_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

    void SetPlayerCar(engine::GameObject* player);
    void GetPlayerCar();
    void ChangeCamera();
    engine::vec3 SmoothApproach(const engine::vec3& pastPosition, const engine::vec3& pastTargetPosition,
                                const engine::vec3& targetPosition, float delta) const;
    // The chase goal pulled in front of whatever stands between the car and it.
    engine::vec3 unblocked(const engine::vec3& wanted) const;

  private:
    void chase(float dt);
    void borrow(engine::Transform* from, float fov);
    engine::Transform* playerCar_ = nullptr;
    engine::Rigidbody* playerRigid_ = nullptr;
    float goalHeight_ = 0;
};

}  // namespace game
