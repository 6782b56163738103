#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;

// Base of every collider. The physics backend turns the concrete shapes into bodies.
class Collider : public Component {
public:
    bool isTrigger = false;
    vec3 center{0};
    // The body this collider moves with (on this object or a parent), or null for static geometry.
    Rigidbody* attachedRigidbody() const;
};

// What a collision callback receives.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    vec3 point{0};
    vec3 normal{0};
    vec3 relativeVelocity{0};
    vec3 impulse{0};                   // total impulse of the contact this step
};

}  // namespace engine
