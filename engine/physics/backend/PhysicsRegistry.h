#pragma once
// Engine-internal: the physics module's static state, shared by the backend's files.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "engine/physics/backend/PhysicsWorld.h"

namespace engine::physics_detail {

// Registry of enabled colliders and bodies, kept even while no world exists, in enable order.
struct Registry {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Engine::HookId> hooks;
    vec3 gravity{0, -9.81f, 0};
    unsigned ignoreMatrix[32] = {};
    Signal<float> before, after;
};
// inline: every query and step asks for it, and a call for each was a measurable share
inline Registry& reg() {
    static Registry r;
    return r;
}
// Physics::setTreeQueries; read by every query, so not behind reg()'s guard
inline bool treeQueries = false;
// Physics::setReferenceContacts; read when a world is made
inline bool referenceContacts = false;

inline btTransform makeTransform(const vec3& p, const quat& q) {
    return btTransform(toBt(q), toBt(p));
}

}  // namespace engine::physics_detail
