#include "engine/physics/backend/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::ObjectInfo;

namespace {

// Registry of enabled colliders and bodies, kept even while no world exists, in enable order.
struct Registry {
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::unique_ptr<PhysicsWorld> world;
    std::vector<Engine::HookId> hooks;
    vec3 gravity{0, -9.81f, 0};
    unsigned ignoreMatrix[32] = {};
    Signal<float> before, after;
    bool resetRegistered = false;
};
Registry& reg() {
    static Registry r;
    return r;
}

btTransform makeTransform(const vec3& p, const quat& q) {
    return btTransform(toBt(q), toBt(p));
}

struct LayerFilter : btOverlapFilterCallback {
    PhysicsWorld* owner;
    explicit LayerFilter(PhysicsWorld* w) : owner(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        auto* a = PhysicsWorld::info(o0);
        auto* b = PhysicsWorld::info(o1);
        if (!a || !b) {
            // query objects (overlap tests) carry no info: let the group masks decide
            return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) &&
                   (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
        }
        if (!a->moving && !b->moving) return false;
        if (a->owner && a->owner == b->owner) return false;
        // level geometry never reports to triggers, which saves the trigger-vs-road tests
        if ((a->trigger && !b->trigger && !b->moving) || (b->trigger && !a->trigger && !a->moving))
            return false;
        if (owner->ignoreMatrix[a->layer & 31] & (1u << (b->layer & 31))) return false;
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------- Physics (static API)

void Physics::install() {
    auto& r = reg();
    if (!r.resetRegistered) {
        r.resetRegistered = true;
        Engine::addResetFunction([] {
            auto& rr = reg();
            rr.world.reset();
            rr.hooks.clear();
            rr.colliders.clear();
            rr.bodies.clear();
            rr.gravity = vec3(0, -9.81f, 0);
            std::fill(std::begin(rr.ignoreMatrix), std::end(rr.ignoreMatrix), 0u);
            rr.before.clear();
            rr.after.clear();
        });
    }
    if (r.world) return;
    r.world = std::make_unique<PhysicsWorld>();
    r.hooks.push_back(Engine::addHook(Engine::Phase::PhysicsStep, [] {
        if (auto* w = PhysicsWorld::get()) w->step(Time::fixedDeltaTime());
    }));
    r.hooks.push_back(Engine::addHook(Engine::Phase::AfterPhysicsStep, [] {
        if (auto* w = PhysicsWorld::get()) w->dispatchEvents();
    }));
}

bool Physics::installed() {
    return reg().world != nullptr;
}
vec3 Physics::gravity() {
    return reg().gravity;
}
void Physics::setGravity(const vec3& g) {
    reg().gravity = g;
    if (auto* w = PhysicsWorld::get()) w->world().setGravity(toBt(g));
}

void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    auto& m = reg().ignoreMatrix;
    a &= 31;
    b &= 31;
    if (ignore) {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    } else {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    }
    if (auto* w = PhysicsWorld::get()) std::copy(std::begin(m), std::end(m), w->ignoreMatrix);
}
bool Physics::getIgnoreLayerCollision(int a, int b) {
    return reg().ignoreMatrix[a & 31] & (1u << (b & 31));
}

void Physics::simulate(float dt) {
    if (auto* w = PhysicsWorld::get()) {
        w->step(dt);
        w->dispatchEvents();
    }
}
long Physics::stepCount() {
    return PhysicsWorld::get() ? PhysicsWorld::get()->steps() : 0;
}
Signal<float>& Physics::beforeStep() {
    return reg().before;
}
Signal<float>& Physics::afterStep() {
    return reg().after;
}

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

namespace {
bool passesQuery(const btCollisionObject* o, int layerMask, QueryTriggers triggers) {
    auto* i = PhysicsWorld::info(o);
    if (!i) return false;
    if (i->trigger && triggers == QueryTriggers::Ignore) return false;
    return (layerMask & (1 << (i->layer & 31))) != 0;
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

// ---------------------------------------------------------------- components

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        for (auto& comp : t->gameObject().components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::onEnable() {
    auto& r = reg();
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
        w->colliderDisabled(this);
        if (isActiveAndEnabled()) w->colliderEnabled(this);
    }
}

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
    state_ = nullptr;
}

void Rigidbody::setKinematic(bool k) {
    if (k == kinematic_) return;
    kinematic_ = k;
    if (state_) state_->dirty = true;
}
void Rigidbody::setFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (state_ && state_->body) {
        state_->body->setAngularFactor(f ? 0.0f : 1.0f);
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
    if (radius > 0 && dist > radius) return;
    vec3 from = position - vec3(0, upwardsModifier, 0);
    vec3 dir = c - from;
    if (glm::length(dir) < 1e-6f) dir = vec3(0, 1, 0);
    float falloff = radius > 0 ? 1.0f - dist / radius : 1.0f;
    addForce(glm::normalize(dir) * force * falloff, mode);
}
void Rigidbody::wakeUp() {
    if (state_ && state_->body) state_->body->activate(true);
}

// ---------------------------------------------------------------- world

PhysicsWorld* PhysicsWorld::get() {
    return reg().world.get();
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(toBt(reg().gravity));
    // pushing bodies out of deep contact moves them instead of giving them speed: a car that lands
    // hard on its chassis must not be thrown back into the air
    world_->getSolverInfo().m_splitImpulse = 1;
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 1.0f;  // every penetration, shallow or deep
    filter_ = std::make_unique<LayerFilter>(this);
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    std::copy(std::begin(reg().ignoreMatrix), std::end(reg().ignoreMatrix), ignoreMatrix);
    // what was enabled before the world existed
    for (auto* rb : reg().bodies) bodyEnabled(rb);
    for (auto* c : reg().colliders) colliderEnabled(c);
}

PhysicsWorld::~PhysicsWorld() {
    for (auto* s : colliderOrder_) removeColliderObject(*s);
    for (auto* b : bodyOrder_) {
        if (b->body) world_->removeRigidBody(b->body.get());
        if (b->rb && b->ref) b->rb->state_ = nullptr;
    }
    world_.reset();
}

void PhysicsWorld::colliderEnabled(Collider* c) {
    if (c->kind() == Collider::Kind::None || colliders_.count(c)) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = c;
    s->ref = WeakRef<Collider>(c);
    s->info.single = s.get();
    colliderOrder_.push_back(s.get());
    colliders_[c] = std::move(s);
    structureDirty_ = true;
}

void PhysicsWorld::colliderDisabled(Collider* c) {
    auto it = colliders_.find(c);
    if (it == colliders_.end()) return;
    ColliderState* s = it->second.get();
    removeColliderObject(*s);
    for (auto* b : bodyOrder_) {
        auto& ch = b->children;
        if (std::find(ch.begin(), ch.end(), s) != ch.end()) {
            std::erase(ch, s);
            b->dirty = true;
        }
    }
    std::erase(colliderOrder_, s);
    colliders_.erase(it);
    // forget its pairs: no exit is reported for a collider that went away
    std::erase_if(current_,
                  [c](const Contact& k) { return k.a.get() == c || k.b.get() == c || !k.a || !k.b; });
    std::erase_if(currentKeys_, [c](const PairKey& k) { return k.a == c || k.b == c; });
    structureDirty_ = true;
}

void PhysicsWorld::bodyEnabled(Rigidbody* rb) {
    if (bodies_.count(rb)) return;
    auto b = std::make_unique<BodyState>();
    b->rb = rb;
    b->ref = WeakRef<Rigidbody>(rb);
    b->info.body = b.get();
    b->info.owner = rb;
    b->info.moving = true;
    rb->state_ = b.get();
    bodyOrder_.push_back(b.get());
    bodies_[rb] = std::move(b);
    structureDirty_ = true;
}

void PhysicsWorld::bodyDisabled(Rigidbody* rb) {
    auto it = bodies_.find(rb);
    if (it == bodies_.end()) return;
    BodyState* b = it->second.get();
    if (b->body) world_->removeRigidBody(b->body.get());
    for (auto* s : b->children) s->sig.owner = reinterpret_cast<Rigidbody*>(1);  // force a re-home
    std::erase(bodyOrder_, b);
    bodies_.erase(it);
    rb->state_ = nullptr;
    structureDirty_ = true;
}

btRigidBody* PhysicsWorld::bodyOf(Rigidbody* rb) {
    auto it = bodies_.find(rb);
    return it == bodies_.end() ? nullptr : it->second->body.get();
}

bool PhysicsWorld::isSolid(const btCollisionObject* o) {
    auto* i = info(o);
    return i && !i->trigger;
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int index) {
    auto* i = info(o);
    if (!i) return nullptr;
    if (i->single) return i->single->ref.get();
    if (i->body) {
        auto& ch = i->body->children;
        if (ch.empty()) return nullptr;
        if (index < 0 || index >= static_cast<int>(ch.size())) index = 0;
        return ch[index]->ref.get();
    }
    return nullptr;
}

void PhysicsWorld::removeColliderObject(ColliderState& s) {
    if (s.object) {
        world_->removeCollisionObject(s.object.get());
        s.object.reset();
    }
}

namespace {
physics_detail::ShapeSignature signatureOf(Collider& c, Rigidbody* owner) {
    physics_detail::ShapeSignature g;
    g.kind = c.kind();
    g.trigger = c.isTrigger;
    g.center = c.center;
    g.scale = c.transform().lossyScale();
    g.owner = owner;
    switch (g.kind) {
        case Collider::Kind::Box:
            g.size = static_cast<BoxCollider&>(c).size;
            break;
        case Collider::Kind::Sphere:
            g.radius = static_cast<SphereCollider&>(c).radius;
            break;
        case Collider::Kind::Mesh: {
            auto& m = static_cast<MeshCollider&>(c);
            g.mesh = m.sharedMesh.get();
            g.meshVersion = m.sharedMesh ? m.sharedMesh->version : 0;
            g.convex = m.convex;
            break;
        }
        default:
            break;
    }
    return g;
}
}  // namespace

void PhysicsWorld::buildCollider(ColliderState& s) {
    Collider& c = *s.collider;
    s.shape.reset();
    s.meshData.reset();
    s.vertices.clear();
    s.indices.clear();
    vec3 sc = glm::abs(s.sig.scale);
    switch (s.sig.kind) {
        case Collider::Kind::Box:
            s.shape = std::make_unique<btBoxShape>(toBt(glm::max(s.sig.size * sc * 0.5f, vec3(0.001f))));
            break;
        case Collider::Kind::Sphere:
            s.shape = std::make_unique<btSphereShape>(
                std::max(0.001f, s.sig.radius * std::max({sc.x, sc.y, sc.z})));
            break;
        case Collider::Kind::Mesh: {
            auto* mc = static_cast<MeshCollider*>(&c);
            if (!mc->sharedMesh || mc->sharedMesh->positions.empty()) break;
            const Mesh& m = *mc->sharedMesh;
            bool convex = mc->convex || (s.sig.owner && !s.sig.owner->isKinematic());
            if (convex) {
                btConvexHullShape full;
                for (auto& p : m.positions) full.addPoint(toBt(p * s.sig.scale), false);
                full.recalcLocalAabb();
                if (m.positions.size() > 48) {
                    // a hull of a few dozen points collides just as well and much faster
                    btShapeHull hull(&full);
                    hull.buildHull(full.getMargin());
                    auto h = std::make_unique<btConvexHullShape>();
                    for (int i = 0; i < hull.numVertices(); ++i)
                        h->addPoint(hull.getVertexPointer()[i], false);
                    h->recalcLocalAabb();
                    s.shape = std::move(h);
                } else {
                    auto h = std::make_unique<btConvexHullShape>();
                    for (auto& p : m.positions) h->addPoint(toBt(p * s.sig.scale), false);
                    h->recalcLocalAabb();
                    s.shape = std::move(h);
                }
            } else {
                for (auto& p : m.positions) {
                    vec3 q = p * s.sig.scale;
                    s.vertices.insert(s.vertices.end(), {q.x, q.y, q.z});
                }
                for (auto& sm : m.subMeshes)
                    for (auto i : sm.indices) s.indices.push_back(static_cast<int>(i));
                if (s.indices.size() < 3) break;
                auto arr = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(s.indices.size() / 3), s.indices.data(), 3 * sizeof(int),
                    static_cast<int>(m.positions.size()), s.vertices.data(), 3 * sizeof(btScalar));
                s.shape = std::make_unique<btBvhTriangleMeshShape>(arr.get(), true);
                s.meshData = std::move(arr);
            }
            break;
        }
        default:
            break;
    }
    if (s.shape) s.shape->setUserPointer(&s);
}

btTransform PhysicsWorld::bodyFrameOf(BodyState& b) const {
    Transform& t = b.rb->transform();
    return makeTransform(t.position(), t.rotation()) * b.comOffset;
}

// Which colliders belong to which body, which shapes need rebuilding: checked every step, cheap
// when nothing changed.
void PhysicsWorld::sync() {
    for (auto* s : colliderOrder_) {
        if (!s->ref) continue;
        Collider& c = *s->collider;
        // which body a collider rides on changes only when colliders or bodies come and go
        Rigidbody* owner = s->sig.owner;
        if (structureDirty_ || !s->shape) {
            owner = c.attachedRigidbody();
            if (owner && !bodies_.count(owner)) owner = nullptr;
        }
        auto sig = signatureOf(c, owner);
        int layer = c.gameObject().layer;
        if (!(sig == s->sig) || !s->shape) {
            Rigidbody* oldOwner = s->sig.owner;
            s->sig = sig;
            removeColliderObject(*s);
            buildCollider(*s);
            for (auto* b : bodyOrder_) {
                if (b->rb == oldOwner || b->rb == owner) b->dirty = true;
                std::erase(b->children, s);
            }
            s->info.trigger = c.isTrigger;
            s->info.layer = layer;
            s->info.owner = owner;
            s->info.moving = owner != nullptr;
            s->transformVersion = ~0u;
            if (!s->shape) continue;
            if (!owner || c.isTrigger) {
                auto o = std::make_unique<btCollisionObject>();
                o->setCollisionShape(s->shape.get());
                o->setUserPointer(&s->info);
                o->setFriction(c.friction);
                o->setRestitution(c.bounciness);
                int flags = btCollisionObject::CF_STATIC_OBJECT;
                if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
                if (owner) {
                    flags =
                        btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
                    o->setActivationState(DISABLE_DEACTIVATION);
                }
                o->setCollisionFlags(flags);
                s->object = std::move(o);
                placeObject(*s);
                world_->addCollisionObject(s->object.get(), btBroadphaseProxy::DefaultFilter,
                                           btBroadphaseProxy::AllFilter);
            } else {
                bodies_[owner]->children.push_back(s);
            }
        } else if (layer != s->info.layer) {
            s->info.layer = layer;
            btCollisionObject* o = s->object.get();
            if (!o && owner) o = bodies_[owner]->body.get();
            if (o && o->getBroadphaseHandle())
                world_->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
        }
    }
    for (auto* b : bodyOrder_) {
        if (!b->ref) continue;
        Rigidbody& rb = *b->rb;
        if (b->body && (rb.isKinematic() != b->builtKinematic || rb.mass != b->builtMass)) b->dirty = true;
        if (b->dirty) rebuildBody(*b);
        int layer = rb.gameObject().layer;
        if (layer != b->info.layer) {
            b->info.layer = layer;
            if (b->body && b->body->getBroadphaseHandle())
                world_->getPairCache()->cleanProxyFromPairs(b->body->getBroadphaseHandle(),
                                                            dispatcher_.get());
        }
    }
    structureDirty_ = false;
}

void PhysicsWorld::rebuildBody(BodyState& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    vec3 keepV = rb.velocity(), keepW = rb.angularVelocity();
    if (b.body) {
        world_->removeRigidBody(b.body.get());
        b.body.reset();
    }
    b.compound.reset();
    if (b.children.empty()) return;
    b.comOffset =
        btTransform(btQuaternion::getIdentity(), toBt(rb.centerOfMass * rb.transform().lossyScale()));
    btTransform frame = bodyFrameOf(b);
    btTransform inv = frame.inverse();
    b.compound = std::make_unique<btCompoundShape>();
    float friction = 0, bounce = 0;
    for (std::size_t i = 0; i < b.children.size(); ++i) {
        ColliderState* s = b.children[i];
        Collider& c = *s->collider;
        Transform& t = c.transform();
        btTransform world = makeTransform(t.position(), t.rotation()) *
                            btTransform(btQuaternion::getIdentity(), toBt(c.center * t.lossyScale()));
        b.compound->addChildShape(inv * world, s->shape.get());
        s->childIndex = static_cast<int>(i);
        friction += c.friction;
        bounce += c.bounciness;
    }
    friction /= b.children.size();
    bounce /= b.children.size();
    b.builtKinematic = rb.isKinematic();
    b.builtMass = rb.mass;
    float mass = rb.isKinematic() ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0) b.compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, b.compound.get(), inertia);
    ci.m_startWorldTransform = frame;
    ci.m_friction = friction;
    ci.m_restitution = bounce;
    ci.m_linearDamping = std::clamp(rb.drag, 0.0f, 1.0f);
    ci.m_angularDamping = std::clamp(rb.angularDrag, 0.0f, 1.0f);
    b.body = std::make_unique<btRigidBody>(ci);
    b.body->setUserPointer(&b.info);
    if (rb.isKinematic()) {
        b.body->setCollisionFlags(b.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!rb.useGravity) {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    b.body->setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    if (rb.continuousCollision) {
        btVector3 mn, mx;
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = mx - mn;
        float smallest = std::min({ext.x(), ext.y(), ext.z()});
        b.body->setCcdMotionThreshold(smallest * 0.25f);
        b.body->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    if (!rb.isKinematic()) {
        b.body->setLinearVelocity(toBt(keepV));
        b.body->setAngularVelocity(toBt(keepW));
        if (glm::length(rb.pendingForce_) > 0) b.body->applyCentralForce(toBt(rb.pendingForce_));
        if (glm::length(rb.pendingImpulse_) > 0) b.body->applyCentralImpulse(toBt(rb.pendingImpulse_));
        if (glm::length(rb.pendingTorque_) > 0) b.body->applyTorque(toBt(rb.pendingTorque_));
    }
    rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingTorque_ = vec3(0);
    b.transformVersion = rb.transform().version();
}

void PhysicsWorld::placeObject(ColliderState& s) {
    Transform& t = s.collider->transform();
    btTransform w = makeTransform(t.position(), t.rotation()) *
                    btTransform(btQuaternion::getIdentity(), toBt(s.collider->center * t.lossyScale()));
    s.object->setWorldTransform(w);
    s.object->setInterpolationWorldTransform(w);
    if (s.object->getBroadphaseHandle()) world_->updateSingleAabb(s.object.get());
    s.transformVersion = t.version();
}

void PhysicsWorld::step(float dt) {
    sync();
    // code that moved objects wins over the simulation: static geometry, kinematic bodies and
    // triggers follow their transforms; a moved dynamic body is teleported
    for (auto* b : bodyOrder_) {
        if (!b->body || !b->ref) continue;
        Transform& t = b->rb->transform();
        if (b->rb->isKinematic()) {
            btTransform f = bodyFrameOf(*b);
            b->body->setWorldTransform(f);
            b->body->setInterpolationWorldTransform(f);
        } else if (t.version() != b->transformVersion) {
            btTransform f = bodyFrameOf(*b);
            b->body->setWorldTransform(f);
            b->body->setInterpolationWorldTransform(f);
            b->body->setCenterOfMassTransform(f);
            b->body->activate(true);
            world_->updateSingleAabb(b->body.get());
        }
    }
    for (auto* s : colliderOrder_)
        if (s->object && s->ref &&
            (s->info.moving || s->collider->transform().version() != s->transformVersion))
            placeObject(*s);

    reg().before.raise(dt);
    for (auto* b : bodyOrder_)
        if (b->body) {
            b->preVelocity = b->body->getLinearVelocity();
            b->preAngular = b->body->getAngularVelocity();
        }
    int n = std::max(1, substeps);
    world_->stepSimulation(dt, n, dt / n);
    ++steps_;

    for (auto* b : bodyOrder_) {
        if (!b->body || !b->ref || b->rb->isKinematic()) continue;
        if (!b->body->isActive()) {
            b->transformVersion = b->rb->transform().version();
            continue;
        }
        btTransform f = b->body->getWorldTransform() * b->comOffset.inverse();
        b->rb->transform().setPositionAndRotation(fromBt(f.getOrigin()),
                                                  glm::normalize(fromBt(f.getRotation())));
        b->transformVersion = b->rb->transform().version();
    }
    collectContacts();
    reg().after.raise(dt);
}

void PhysicsWorld::collectContacts() {
    std::vector<Contact> now;
    std::unordered_set<PairKey, PairHash> keys;
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        auto* i0 = info(o0);
        auto* i1 = info(o1);
        if (!i0 || !i1) continue;
        bool trigger = i0->trigger || i1->trigger;
        // speculative points (still apart) do not count as touching
        int touching = -1;
        btVector3 impulse(0, 0, 0);
        float deepest = 0.0f;
        for (int p = 0; p < np; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > 0.005f) continue;
            impulse += pt.m_normalWorldOnB * pt.getAppliedImpulse();
            if (touching < 0 || pt.getDistance() < deepest) {
                touching = p;
                deepest = pt.getDistance();
            }
        }
        if (touching < 0) continue;
        const btManifoldPoint& pt = m->getContactPoint(touching);
        Collider* c0 = colliderOf(o0, pt.m_index0);
        Collider* c1 = colliderOf(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        PairKey key = c0 < c1 ? PairKey{c0, c1} : PairKey{c1, c0};
        if (!keys.insert(key).second) {
            // several manifolds of one pair (compound children): add up the impulse
            for (auto& k : now)
                if ((k.a.get() == c0 && k.b.get() == c1) || (k.a.get() == c1 && k.b.get() == c0))
                    k.impulse += fromBt(impulse) * (k.a.get() == c1 ? 1.0f : -1.0f);
            continue;
        }
        Contact k;
        k.a = WeakRef<Collider>(c1);
        k.b = WeakRef<Collider>(c0);
        k.trigger = trigger;
        k.point = fromBt(pt.getPositionWorldOnB());
        k.normal = fromBt(pt.m_normalWorldOnB);  // points from object 1 towards object 0
        k.impulse = fromBt(impulse);
        // speeds from before the step: after it the solver has already taken the hit out of them
        auto vel = [](const btCollisionObject* o, const btVector3& at) {
            auto* i = info(o);
            auto* rb = btRigidBody::upcast(o);
            if (!rb || !i || !i->body) return vec3(0);
            btVector3 r = at - rb->getCenterOfMassPosition();
            return fromBt(i->body->preVelocity + i->body->preAngular.cross(r));
        };
        k.relativeVelocity = vel(o1, pt.getPositionWorldOnB()) - vel(o0, pt.getPositionWorldOnB());
        now.push_back(std::move(k));
    }
    for (auto& k : now) {
        PairKey key = k.a.get() < k.b.get() ? PairKey{k.a.get(), k.b.get()} : PairKey{k.b.get(), k.a.get()};
        if (!currentKeys_.count(key))
            events_.push_back({k.trigger ? Event::TriggerEnter : Event::CollisionEnter, k});
    }
    for (auto& k : current_) {
        if (!k.a || !k.b || !k.trigger) continue;
        PairKey key = k.a.get() < k.b.get() ? PairKey{k.a.get(), k.b.get()} : PairKey{k.b.get(), k.a.get()};
        if (!keys.count(key)) events_.push_back({Event::TriggerExit, k});
    }
    current_ = std::move(now);
    currentKeys_ = std::move(keys);
}

namespace {
// The objects a contact of collider `c` is reported to: its own and its body's.
void forReceivers(Collider* c, const std::function<void(Component&)>& fn) {
    std::vector<WeakRef<Component>> targets;
    GameObject* own = &c->gameObject();
    for (auto& comp : own->components()) targets.emplace_back(comp.get());
    if (Rigidbody* rb = c->attachedRigidbody(); rb && &rb->gameObject() != own)
        for (auto& comp : rb->gameObject().components()) targets.emplace_back(comp.get());
    for (auto& t : targets)
        if (Component* p = t.get(); p && p->isActiveAndEnabled()) fn(*p);
}
}  // namespace

void PhysicsWorld::dispatchEvents() {
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) {
        Collider* a = e.contact.a.get();
        Collider* b = e.contact.b.get();
        if (!a || !b) continue;
        switch (e.type) {
            case Event::TriggerEnter:
                forReceivers(a, [&](Component& c) {
                    if (e.contact.b) c.onTriggerEnter(*e.contact.b);
                });
                forReceivers(b, [&](Component& c) {
                    if (e.contact.a) c.onTriggerEnter(*e.contact.a);
                });
                break;
            case Event::TriggerExit:
                forReceivers(a, [&](Component& c) {
                    if (e.contact.b) c.onTriggerExit(*e.contact.b);
                });
                forReceivers(b, [&](Component& c) {
                    if (e.contact.a) c.onTriggerExit(*e.contact.a);
                });
                break;
            case Event::CollisionEnter: {
                Collision ca{
                    &b->gameObject(), b, e.contact.point, e.contact.normal, e.contact.relativeVelocity,
                    e.contact.impulse};
                Collision cb{
                    &a->gameObject(),  a, e.contact.point, -e.contact.normal, -e.contact.relativeVelocity,
                    -e.contact.impulse};
                forReceivers(a, [&](Component& c) { c.onCollisionEnter(ca); });
                if (e.contact.b) forReceivers(b, [&](Component& c) { c.onCollisionEnter(cb); });
                break;
            }
        }
    }
}

}  // namespace engine
