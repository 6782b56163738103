#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// One wheel of a vehicle: where it hangs, how it springs and grips. The VehicleController turns
// its four wheels into the ray-cast wheels of its body and writes the contact state back here.
// The object sits at the top of the suspension travel; the wheel hangs below it.
class WheelCollider : public Component {
  public:
    float radius = 0.34f;
    float suspensionDistance = 0.25f;
    float suspensionSpring = 40.0f;  // stiffness per kilogram of body mass
    float suspensionDamper = 3.0f;
    float frictionMultiplier = 1.0f;  // tyre grip; the tyre catalogue sets it

    // Written by the vehicle every physics step.
    bool isGrounded = false;
    vec3 hitPoint{0};
    vec3 hitNormal{0, 1, 0};
    float compression = 0;  // 0 fully extended .. 1 fully compressed
    float steerAngle = 0;   // degrees
    float rpm = 0;
    float slip = 0;  // 0 full grip .. 1 sliding
};

}  // namespace engine
