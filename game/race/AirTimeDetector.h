#pragma once
#include "engine/core/Component.h"
#include "engine/physics/Physics.h"
#include "game/core/Enums.h"
#include "game/race/TrackProps.h"

namespace engine {
class Rigidbody;
}

namespace game {

// The car's air state from a ray cast straight down each physics step: more than 1 m above the
// ground counts as flying. In the air the rotation is frozen and the car is turned towards its
// direction of travel; a crash during the flight is remembered. On the car's root object.
class AirTimeDetector : public engine::Component {
  public:
    CarAirState carAirState = CarAirState::OnGround;
    // debris of broken props is no ground: the car passes through it
    int layerMask = engine::Physics::DefaultRaycastLayers & ~(1 << TrackProps::DebrisLayer);
    float groundRayLength = 60;  // no hit within this reach changes nothing
    bool crashed = false;

    // The last step's ground distance (negative without a hit), and the physics time of the
    // current flight: steps with the ground more than 1 m below, from take-off to touch-down.
    float groundDistance = -1;
    float flightSeconds = 0;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

    void CarCrashed(engine::GameObject* car);
    void FreezeRotation(bool freeze);
    void RotateCarToVelocity();

  private:
    engine::Rigidbody* body_ = nullptr;
    bool castDown(float& distance) const;
};

}  // namespace game
