// Ray casts and overlap tests against the world.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/backend/PhysicsRegistry.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::makeTransform;
using physics_detail::ObjectInfo;
using physics_detail::reg;

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

namespace {
bool passesQuery(const btCollisionObject* o, int layerMask, QueryTriggers triggers) {
    auto* i = PhysicsWorld::info(o);
    if (!i) return false;
    if (i->trigger && triggers == QueryTriggers::Ignore) return false;
    return (layerMask & (1 << (i->liveLayer() & 31))) != 0;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    int mask;
    QueryTriggers triggers;
    int childIndex = -1;
    RayCallback(const btVector3& f, const btVector3& t, int m, QueryTriggers q)
        : ClosestRayResultCallback(f, t), mask(m), triggers(q) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return passesQuery(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // a ray that starts inside a shape does not hit it
        if (r.m_hitFraction <= btScalar(1e-6)) return m_closestHitFraction;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
}  // namespace

bool Physics::raycast(const vec3& origin, const vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers) {
    auto* w = PhysicsWorld::get();
    float len = glm::length(direction);
    if (!w || len < 1e-9f) return false;
    w->prepareQueries();
    vec3 dir = direction / len;
    float dist = std::min(maxDistance, 1.0e5f);
    btVector3 from = toBt(origin), to = toBt(origin + dir * dist);
    RayCallback cb(from, to, layerMask, triggers);
    w->world().rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.point = fromBt(cb.m_hitPointWorld);
    hit.normal = fromBt(cb.m_hitNormalWorld.normalized());
    hit.distance = cb.m_closestHitFraction * dist;
    hit.collider = PhysicsWorld::colliderOf(cb.m_collisionObject, cb.childIndex);
    hit.rigidbody = hit.collider ? hit.collider->attachedRigidbody() : nullptr;
    return hit.collider != nullptr;
}

bool Physics::raycast(const vec3& origin, const vec3& direction, float maxDistance, int layerMask) {
    RaycastHit h;
    return raycast(origin, direction, h, maxDistance, layerMask);
}

std::vector<Collider*> Physics::overlapSphere(const vec3& center, float radius, int layerMask,
                                              QueryTriggers triggers) {
    std::vector<Collider*> out;
    auto* w = PhysicsWorld::get();
    if (!w) return out;
    w->prepareQueries();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(makeTransform(center, quat(1, 0, 0, 0)));
    struct CB : btCollisionWorld::ContactResultCallback {
        int mask;
        QueryTriggers triggers;
        const btCollisionObject* probe;
        std::vector<Collider*>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return passesQuery(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                                 const btCollisionObjectWrapper* w1, int, int i1) override {
            if (cp.getDistance() > 0) return 0;
            bool firstIsProbe = w0->getCollisionObject() == probe;
            const btCollisionObject* other =
                firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
            Collider* c = PhysicsWorld::colliderOf(other, firstIsProbe ? i1 : i0);
            if (c && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
            return 0;
        }
    } cb;
    cb.mask = layerMask;
    cb.triggers = triggers;
    cb.probe = &probe;
    cb.out = &out;
    w->world().contactTest(&probe, cb);
    return out;
}
}  // namespace engine
