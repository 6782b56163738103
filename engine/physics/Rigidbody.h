#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

namespace physics_detail {
struct BodyState;
}

// A moving body. Colliders on this object and its children (down to the next Rigidbody) make
// its shape. The physics world writes the body's pose back to the transform after every step;
// moving the transform from code teleports the body.
class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    vec3 centerOfMass{0};  // local offset from the object's origin
    // Sweeps fast bodies so they cannot pass through thin walls between two steps.
    bool continuousCollision = false;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool k);
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool f);

    vec3 velocity() const;
    void setVelocity(const vec3& v);
    vec3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(const vec3& w);
    vec3 worldCenterOfMass() const;
    vec3 pointVelocity(const vec3& worldPoint) const;

    void addForce(const vec3& f, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const vec3& f, const vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const vec3& t, ForceMode mode = ForceMode::Force);
    // Pushes away from `position`, full strength there and none at `radius`; the push acts as if
    // the explosion sat `upwardsModifier` lower, which lifts bodies.
    void addExplosionForce(float force, const vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);
    void wakeUp();

    void onEnable() override;
    void onDisable() override;

    // Backend state (null until the world has built the body).
    physics_detail::BodyState* state() const { return state_; }

  private:
    friend struct physics_detail::BodyState;
    friend class PhysicsWorld;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    // kept while there is no backend body yet
    vec3 pendingVelocity_{0}, pendingAngular_{0};
    vec3 pendingForce_{0}, pendingImpulse_{0}, pendingTorque_{0};
    physics_detail::BodyState* state_ = nullptr;
};

}  // namespace engine
