// The physics components' side: registering with the world, and a body's velocity and forces.
#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/physics/backend/PhysicsRegistry.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::makeTransform;
using physics_detail::ObjectInfo;
using physics_detail::reg;

namespace {
// A component's own type tells at once for the commonest kinds (the colliders themselves, a
// plain body); anything else may derive from Rigidbody and is asked the long way.
Rigidbody* asRigidbody(Component* c) {
    // Dereferencing gives the object's dynamic type, and the comparisons below match that exact
    // class, so a class derived from Rigidbody falls through to the dynamic_cast.
    const std::type_info& t = typeid(*c);
    if (t == typeid(Rigidbody)) return static_cast<Rigidbody*>(c);
    if (t == typeid(MeshCollider) || t == typeid(BoxCollider) || t == typeid(SphereCollider) ||
        t == typeid(Collider))
        return nullptr;
    return dynamic_cast<Rigidbody*>(c);
}
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
    // The search starts at the collider's own object and climbs to the root. The nearest active,
    // enabled body wins; a disabled one is passed over, so the collider then belongs to a body
    // further up, if there is one.
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = asRigidbody(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    auto& r = reg();
    // Listed even when no world exists; the world is told only if there is one.
    r.colliders.push_back(this);
    if (r.world) r.world->colliderEnabled(this);
}
void Collider::onDisable() {
    auto& r = reg();
    std::erase(r.colliders, this);
    if (r.world) r.world->colliderDisabled(this);
}
void Collider::markShapeChanged() {
    // the world compares shape fields every step; bumping the signature forces a rebuild
    if (auto* w = PhysicsWorld::get()) {
        // The rebuild is a removal followed by a fresh add. The registry's list stays as it is,
        // and a collider that is not active and enabled is removed without being added back.
        w->colliderDisabled(this);
        if (isActiveAndEnabled()) w->colliderEnabled(this);
    }
}

// Copies the settings only. The backend state and the pending motion keep their defaults, so two
// components never share one backend body through a copy.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      centerOfMass(o.centerOfMass),
      continuousCollision(o.continuousCollision),
      kinematic_(o.kinematic_),
      freezeRotation_(o.freezeRotation_) {}
Rigidbody::~Rigidbody() = default;

void Rigidbody::onEnable() {
    auto& r = reg();
    r.bodies.push_back(this);
    if (r.world) r.world->bodyEnabled(this);
}
void Rigidbody::onDisable() {
    auto& r = reg();
    std::erase(r.bodies, this);
    if (r.world) r.world->bodyDisabled(this);
    // Cleared after the world has been told, so bodyDisabled still finds the state. From here on
    // the getters answer from the pending fields.
    state_ = nullptr;
}

void Rigidbody::setKinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    // Only marks the state, unlike setFreezeRotation, which changes the live body at once.
    if (state_) state_->dirty = true;
}
void Rigidbody::setFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (state_ && state_->body) {
        state_->body->setAngularFactor(f ? 0.0f : 1.0f);
        // A zero angular factor stops torques from adding spin but leaves the spin already there,
        // so that is removed separately.
        if (f) state_->body->setAngularVelocity(btVector3(0, 0, 0));
    }
}
vec3 Rigidbody::velocity() const {
    return state_ && state_->body ? fromBt(state_->body->getLinearVelocity()) : pendingVelocity_;
}
void Rigidbody::setVelocity(const vec3& v) {
    pendingVelocity_ = v;
    if (state_ && state_->body) {
        state_->body->setLinearVelocity(toBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, and one left asleep would not
        // move.
        state_->body->activate(true);
    }
}
vec3 Rigidbody::angularVelocity() const {
    return state_ && state_->body ? fromBt(state_->body->getAngularVelocity()) : pendingAngular_;
}
void Rigidbody::setAngularVelocity(const vec3& w) {
    pendingAngular_ = w;
    if (state_ && state_->body) {
        state_->body->setAngularVelocity(toBt(w));
        state_->body->activate(true);
    }
}
vec3 Rigidbody::worldCenterOfMass() const {
    if (state_ && state_->body) return fromBt(state_->body->getCenterOfMassPosition());
    return transform().transformPoint(centerOfMass);
}
vec3 Rigidbody::pointVelocity(const vec3& p) const {
    if (state_ && state_->body)
        return fromBt(state_->body->getVelocityInLocalPoint(toBt(p - worldCenterOfMass())));
    return pendingVelocity_;
}

void Rigidbody::addForce(const vec3& f, ForceMode mode) {
    btRigidBody* b = state_ ? state_->body.get() : nullptr;
    // The floor keeps the mass-scaled modes from getting a zero or negative factor.
    float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            if (b)
                b->applyCentralForce(toBt(f));
            else
                pendingForce_ += f;
            break;
        case ForceMode::Acceleration:
            if (b)
                b->applyCentralForce(toBt(f * m));
            else
                pendingForce_ += f * m;
            break;
        case ForceMode::Impulse:
            if (b)
                b->applyCentralImpulse(toBt(f));
            else
                pendingImpulse_ += f;
            break;
        case ForceMode::VelocityChange:
            // Scaling by mass cancels Bullet's division by it: at mass 2, a change of 3 becomes an
            // impulse of 6, which adds 3 to the velocity.
            if (b)
                b->applyCentralImpulse(toBt(f * m));
            else
                pendingImpulse_ += f * m;
            break;
    }
    if (b) b->activate(true);
}
void Rigidbody::addForceAtPosition(const vec3& f, const vec3& p, ForceMode mode) {
    btRigidBody* b = state_ ? state_->body.get() : nullptr;
    // With no backend body the push is kept as a central one, without its point.
    if (!b) return addForce(f, mode);
    btVector3 rel = toBt(p - worldCenterOfMass());
    float m = std::max(mass, 1e-6f);
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(toBt(f), rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(toBt(f * m), rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(toBt(f), rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(toBt(f * m), rel);
            break;
    }
    b->activate(true);
}
void Rigidbody::addTorque(const vec3& t, ForceMode mode) {
    btRigidBody* b = state_ ? state_->body.get() : nullptr;
    if (!b) {
        pendingTorque_ += t;
        return;
    }
    if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
        b->applyTorqueImpulse(toBt(t));
    else
        b->applyTorque(toBt(t));
    b->activate(true);
}
void Rigidbody::addExplosionForce(float force, const vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    vec3 c = worldCenterOfMass();
    float dist = glm::length(c - position);
    // A radius of zero or less turns off both this cut and the falloff, which also avoids dividing
    // by zero.
    if (radius > 0 && dist > radius) return;
    // Only the direction uses the lowered point; distance and falloff use the real position. With
    // the blast at the origin, the centre at (3, 0, 0), modifier 4, radius 6 and force 100, the
    // direction is (0.6, 0.8, 0), the falloff 0.5 and the push (30, 40, 0).
    vec3 from = position - vec3(0, upwardsModifier, 0);
    vec3 dir = c - from;
    // Normalizing a zero vector would give NaN, so a body centred on that point is pushed straight
    // up.
    if (glm::length(dir) < 1e-6f) dir = vec3(0, 1, 0);
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    addForce(glm::normalize(dir) * force * falloff, mode);
}
void Rigidbody::wakeUp() {
    if (state_ && state_->body) state_->body->activate(true);
}
}  // namespace engine
