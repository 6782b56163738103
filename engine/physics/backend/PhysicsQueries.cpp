// Ray casts and overlap tests against the world.
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/backend/GridMeshShape.h"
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
    const Rigidbody* ignore;
    int childIndex = -1;
    RayCallback(const btVector3& f, const btVector3& t, int m, QueryTriggers q, const Rigidbody* skip)
        : ClosestRayResultCallback(f, t), mask(m), triggers(q), ignore(skip) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (ignore) {
            auto* i = PhysicsWorld::info(o);
            if (i && i->owner == ignore) return false;
        }
        return passesQuery(o, mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // a ray that starts inside a shape does not hit it
        if (r.m_hitFraction <= btScalar(1e-6)) return m_closestHitFraction;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
};
}  // namespace

namespace {
// Closest entry of the segment from..to into a box; false when it misses or starts inside
// (a ray that starts inside a collider does not hit it).
bool rayBox(const btBoxShape& box, const btTransform& frame, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal) {
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btTransform inv = frame.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    btScalar enter = 0, exit = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -h[i] || a[i] > h[i]) return false;
            continue;
        }
        btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (axis < 0) return false;  // inside at the start
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    normal = frame.getBasis() * n;
    fraction = enter;
    return true;
}

// Bullet's ray test of a triangle mesh, with the mesh's columns in place of its tree walk.
void rayTestMesh(const btTransform& fromT, const btTransform& toT, const btCollisionObject* o,
                 physics_detail::GridMeshShape& mesh, btCollisionWorld::RayResultCallback& cb) {
    struct Report : btTriangleRaycastCallback {
        btCollisionWorld::RayResultCallback& result;
        const btCollisionObject* object;
        const btTransform& frame;
        Report(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& r,
               const btCollisionObject* obj, const btTransform& f)
            : btTriangleRaycastCallback(a, b, r.m_flags), result(r), object(obj), frame(f) {}
        btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int index) override {
            btCollisionWorld::LocalShapeInfo info;
            info.m_shapePart = part;
            info.m_triangleIndex = index;
            btCollisionWorld::LocalRayResult r(object, &info, frame.getBasis() * normal, fraction);
            return result.addSingleResult(r, true);
        }
    };
    const btTransform& frame = o->getWorldTransform();
    const btTransform& toLocal = mesh.toLocal(*o);
    const btVector3 a = toLocal * fromT.getOrigin(), b = toLocal * toT.getOrigin();
    const int *begin, *end;
    const bool columns = mesh.rayLeaves(a, b, begin, end);
    if (columns && begin == end) return;  // no triangle near the ray
    Report report(a, b, cb, o, frame);
    report.m_hitFraction = cb.m_closestHitFraction;
    if (columns)
        mesh.raycastLeaves(&report, a, b, begin, end);
    else
        mesh.performRaycast(&report, a, b);
}

void rayTestOne(const btTransform& fromT, const btTransform& toT, const btCollisionObject* o,
                btCollisionWorld::RayResultCallback& cb) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        btScalar f;
        btVector3 n;
        if (rayBox(*static_cast<const btBoxShape*>(shape), o->getWorldTransform(), fromT.getOrigin(),
                   toT.getOrigin(), f, n) &&
            f < cb.m_closestHitFraction) {
            btCollisionWorld::LocalRayResult r(o, nullptr, n, f);
            cb.addSingleResult(r, true);
        }
        return;
    }
    if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && !physics_detail::treeQueries)
        if (auto* s = static_cast<const ColliderState*>(shape->getUserPointer()); s && s->grid) {
            rayTestMesh(fromT, toT, o, *s->grid, cb);
            return;
        }
    btCollisionWorld::rayTestSingle(fromT, toT, const_cast<btCollisionObject*>(o), shape,
                                    o->getWorldTransform(), cb);
}

// The segment's box, widened past what rounding in a ray-box test can reach (a box further off
// than this is one that test never meets).
// (the same slack, in metres, holds for the distances such tests and the hit tests find)
btScalar roundingSlack(const btVector3& from, const btVector3& to) {
    const btScalar size = std::max({std::abs(from.x()), std::abs(from.y()), std::abs(from.z()),
                                    std::abs(to.x()), std::abs(to.y()), std::abs(to.z())}) +
                          (to - from).length();
    return btScalar(1e-3) + btScalar(1e-5) * size;
}
btDbvtVolume segmentReach(const btVector3& from, const btVector3& to, btScalar slack) {
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const btVector3 widen(slack, slack, slack);
    return btDbvtVolume::FromMM(lo - widen, hi + widen);
}

// Bullet's own broadphase walk for a ray (as btCollisionWorld::rayTest), with rayTestOne.
struct RayVisitor : btBroadphaseRayCallback {
    btTransform fromT, toT;
    btVector3 rayFrom;
    btCollisionWorld::RayResultCallback& cb;
    RayVisitor(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& c)
        : rayFrom(from), cb(c) {
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] =
                dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        if (cb.m_closestHitFraction == btScalar(0)) return false;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (cb.needsCollision(o->getBroadphaseHandle())) rayTestOne(fromT, toT, o, cb);
        return true;
    }
};

// A static box or triangle mesh the ray enters (its box in the tree, `bounds`) only further than
// `distance` along it gives no hit within `distance`: a box's hits lie on its faces, a mesh's on
// its triangles or within the triangle test's edge tolerance of them, and the tree's box holds
// the shape's own. Other shapes (a convex cast may end outside the box) are always tested.
bool entersPast(const btCollisionObject& o, const btVector3 bounds[2], const RayVisitor& ray,
                btScalar distance) {
    if (!o.isStaticObject()) return false;
    const btCollisionShape* shape = o.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return true;
    if (shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    auto* s = static_cast<const ColliderState*>(shape->getUserPointer());
    if (!s || !s->grid) return false;
    const btVector3& local = s->grid->hitReach();
    if (local.x() >= btScalar(10) || local.y() >= btScalar(10) || local.z() >= btScalar(10)) return false;
    const btMatrix3x3& b = o.getWorldTransform().getBasis();
    const btVector3 widen = b.absolute() * local * btScalar(1.001) + btVector3(1e-6f, 1e-6f, 1e-6f);
    const btVector3 wide[2] = {bounds[0] - widen, bounds[1] + widen};
    btScalar enter = 0;
    return btRayAabb2(ray.rayFrom, ray.m_rayDirectionInverse, ray.m_signs, wide, enter, 0,
                      ray.m_lambda_max) &&
           enter > distance;
}
}  // namespace

void PhysicsWorld::rayTest(const btVector3& from, const btVector3& to,
                           btCollisionWorld::RayResultCallback& cb) const {
    RayVisitor visitor(from, to, cb);
    rayObjects_.clear();
    if (physics_detail::treeQueries || !staticRays_.gather(from, to, rayObjects_)) {
        broadphase_->rayTest(from, to, visitor);
        return;
    }
    // each object the broadphase walk would hand on: the ray meets its box in the tree, which
    // reaches further than the object's own box once it moved (a convex cast then may find a
    // hit a few centimetres outside the object's box, so the walk's boxes are the ones to use).
    // A box beside the segment's own box by more than rounding can move the ray test's ends is
    // one the ray test turns down: that comparison goes first, it is far cheaper.
    const btScalar slack = roundingSlack(from, to);
    const btDbvtVolume reach = segmentReach(from, to, slack);
    auto test = [&](const btCollisionObject* o) {
        auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (!p || !p->leaf || !Intersect(p->leaf->volume, reach)) return;
        const btVector3 bounds[2] = {p->leaf->volume.Mins(), p->leaf->volume.Maxs()};
        btScalar enter = 1;
        if (!btRayAabb2(from, visitor.m_rayDirectionInverse, visitor.m_signs, bounds, enter, 0,
                        visitor.m_lambda_max))
            return;
        // the floor slab and the ground sheet under the road a ray has already hit
        const btScalar closest = cb.m_closestHitFraction * visitor.m_lambda_max + slack;
        if (enter > closest && entersPast(*o, bounds, visitor, closest)) return;
        visitor.process(p);
    };
    for (const btCollisionObject* o : rayObjects_) test(o);
    // what moves: the bodies and the triggers riding on them
    for (auto* b : bodyOrder_)
        if (b->body) test(b->body.get());
    for (auto* s : moving_)
        if (s->object) test(s->object.get());
}

void PhysicsWorld::objectsInBox(const btVector3& mn, const btVector3& mx,
                                std::vector<const btCollisionObject*>& out, ObjectFilter keep,
                                const void* context) const {
    out.clear();
    rayObjects_.clear();
    if (physics_detail::treeQueries || !staticRays_.gather(mn, mx, rayObjects_)) {
        objectsInBoxByTree(mn, mx, out);
        if (keep) std::erase_if(out, [&](const btCollisionObject* o) { return !keep(o, context); });
        return;
    }
    // the broadphase's own test: the box meets the object's box in the tree; and its order (a
    // ray's first hit among ties is the first object's): the tree of what moved lately, then
    // the static tree, each walked depth first from the second child on
    const btDbvtVolume box = btDbvtVolume::FromMM(mn, mx);
    boxOrder_.clear();
    bool deep = false;
    auto take = [&](const btCollisionObject* o) {
        auto* p = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
        if (!p || !p->leaf || !Intersect(p->leaf->volume, box) || (keep && !keep(o, context))) return;
        std::uint64_t path = 0;
        int depth = 0;
        for (const btDbvtNode* n = p->leaf; n->parent; n = n->parent, ++depth)
            path = (path >> 1) | (n->parent->childs[0] == n ? std::uint64_t(1) << 63 : 0);
        deep = deep || depth > 63;
        const bool fixed = p->stage == btDbvtBroadphase::STAGECOUNT;
        // the lists are short: insertion in order
        std::size_t at = boxOrder_.size();
        boxOrder_.push_back({});
        for (; at > 0; --at) {
            const BoxEntry& e = boxOrder_[at - 1];
            if (e.fixed == fixed ? e.path < path : fixed) break;
            boxOrder_[at] = e;
        }
        boxOrder_[at] = {fixed, path, o};
    };
    for (const btCollisionObject* o : rayObjects_) take(o);
    for (auto* b : bodyOrder_)
        if (b->body) take(b->body.get());
    for (auto* s : moving_)
        if (s->object) take(s->object.get());
    if (deep) {  // a tree this deep: let the broadphase walk it
        objectsInBoxByTree(mn, mx, out);
        if (keep) std::erase_if(out, [&](const btCollisionObject* o) { return !keep(o, context); });
        return;
    }
    for (const BoxEntry& e : boxOrder_) out.push_back(e.object);
}

void PhysicsWorld::objectsInBoxByTree(const btVector3& mn, const btVector3& mx,
                                      std::vector<const btCollisionObject*>& out) const {
    struct Collect : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*>* out;
        bool process(const btBroadphaseProxy* p) override {
            out->push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
            return true;
        }
    } collect;
    collect.out = &out;
    broadphase_->aabbTest(mn, mx, collect);
}

void PhysicsWorld::rayTestObjects(const btVector3& from, const btVector3& to,
                                  const std::vector<const btCollisionObject*>& objects,
                                  btCollisionWorld::RayResultCallback& cb) {
    btTransform fromT, toT;
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    for (const btCollisionObject* o : objects) {
        if (cb.m_closestHitFraction == btScalar(0)) return;
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        btScalar lambda = 1;
        btVector3 n;
        if (!p || !btRayAabb(from, to, p->m_aabbMin, p->m_aabbMax, lambda, n)) continue;
        rayTestOne(fromT, toT, o, cb);
    }
}

bool Physics::raycast(const vec3& origin, const vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggers triggers, const Rigidbody* ignore) {
    auto* w = PhysicsWorld::get();
    float len = glm::length(direction);
    if (!w || len < 1e-9f) return false;
    w->prepareQueries();
    vec3 dir = direction / len;
    float dist = std::min(maxDistance, 1.0e5f);
    btVector3 from = toBt(origin), to = toBt(origin + dir * dist);
    RayCallback cb(from, to, layerMask, triggers, ignore);
    w->rayTest(from, to, cb);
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
