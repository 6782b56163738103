// The world itself: Bullet's objects, and which colliders and bodies it knows.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <algorithm>
#include <new>

#include "engine/core/GameObject.h"
#include "engine/physics/backend/PhysicsNarrowphase.h"
#include "engine/physics/backend/PhysicsRegistry.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::makeTransform;
using physics_detail::ObjectInfo;
using physics_detail::reg;

int ObjectInfo::liveLayer() const {
    return object ? object->layer : layer;
}

namespace {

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
        if (owner->ignoreMatrix[a->liveLayer() & 31] & (1u << (b->liveLayer() & 31))) return false;
        return true;
    }
};

// Contacts with a triangle mesh take the face's normal where a triangle edge shared with its
// neighbour would give a sideways one. Only meshes carry the flag that calls this.
bool adjustInternalEdges(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int part0, int index0,
                         const btCollisionObjectWrapper* w1, int part1, int index1) {
    // the utility returns at once for the wrapper that is not a mesh triangle
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
    btAdjustInternalEdgeContacts(cp, w0, w1, part0, index0);
    return true;
}

}  // namespace

// Bullet's island pass walks every object twice per step to give it an island tag; a static
// collision object always ends up with the same marks (no island, no solver body), and nothing
// else writes them. So after one full walk since the world's objects last changed, the walk
// covers only the others, in the world's order, and leaves every mark as the full one would.
struct IslandsWithoutStatics : btSimulationIslandManager {
    bool full = true;  // objects came or went since the last walk
    std::vector<btCollisionObject*> walk;

    static bool keepsMarks(const btCollisionObject* o) {
        return o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o->isStaticObject() &&
               !o->isKinematicObject();
    }
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        if (full) {
            btSimulationIslandManager::updateActivationState(world, dispatcher);
            return;
        }
        int index = 0;
        for (btCollisionObject* o : walk) {
            if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
            o->setCompanionId(-1);
            o->setHitFraction(1);
        }
        initUnionFind(index);
        findUnions(dispatcher, world);
    }
    void storeIslandActivationState(btCollisionWorld* world) override {
        if (full) {
            btSimulationIslandManager::storeIslandActivationState(world);
            walk.clear();
            auto& all = world->getCollisionObjectArray();
            for (int i = 0; i < all.size(); ++i)
                if (!keepsMarks(all[i])) walk.push_back(all[i]);
            full = false;
            return;
        }
        int index = 0;
        for (btCollisionObject* o : walk) {
            if (!o->isStaticOrKinematicObject()) {
                o->setIslandTag(getUnionFind().find(index));
                getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
                o->setCompanionId(-1);
                ++index;
            } else {
                o->setIslandTag(-1);
                o->setCompanionId(-2);
            }
        }
    }
};

// Bullet's world with two per-step passes over every object cut down to the objects that move:
// a track's thousand static objects are asleep for good (static objects are never woken), so
// the passes did nothing for them but look.
struct PhysicsWorld::Dynamics : btDiscreteDynamicsWorld {
    PhysicsWorld* owner;
    std::vector<btCollisionObject*> moving;
    IslandsWithoutStatics* islands;
    Dynamics(PhysicsWorld* w, btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
             btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c), owner(w) {
        // the world owns its island manager and frees it as Bullet allocated it
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        islands = new (btAlignedAlloc(sizeof(IslandsWithoutStatics), 16)) IslandsWithoutStatics();
        m_islandManager = islands;
    }
    // every way in or out of the world: the next island pass walks everything again
    void addCollisionObject(btCollisionObject* o, int group, int mask) override {
        islands->full = true;
        btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    }
    void removeCollisionObject(btCollisionObject* o) override {
        islands->full = true;
        btDiscreteDynamicsWorld::removeCollisionObject(o);
    }
    void addRigidBody(btRigidBody* b) override {
        islands->full = true;
        btDiscreteDynamicsWorld::addRigidBody(b);
    }
    void addRigidBody(btRigidBody* b, int group, int mask) override {
        islands->full = true;
        btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
    }
    void removeRigidBody(btRigidBody* b) override {
        islands->full = true;
        btDiscreteDynamicsWorld::removeRigidBody(b);
    }
    // the awake objects' bounds, in the world's own order (an update may add pairs at once)
    void updateAabbs() override {
        moving.clear();
        for (auto* b : owner->bodyOrder_)
            if (b->body && b->body->getBroadphaseHandle()) moving.push_back(b->body.get());
        // the triggers riding on bodies were boxed where the step placed them, and nothing moves
        // them before the first substep: boxing them again would find the box it has
        if (!owner->triggersBoxed_)
            for (auto* st : owner->moving_)
                if (st->object && st->object->getBroadphaseHandle()) moving.push_back(st->object.get());
        owner->triggersBoxed_ = false;
        std::sort(moving.begin(), moving.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
            return a->getWorldArrayIndex() < b->getWorldArrayIndex();
        });
        for (btCollisionObject* o : moving)
            if (getForceUpdateAllAabbs() || o->isActive()) updateSingleAabb(o);
    }
    // only rigid bodies have a kinematic state to keep
    void saveKinematicState(btScalar dt) override {
        for (auto* b : owner->bodyOrder_)
            if (b->body && b->body->getBroadphaseHandle() &&
                b->body->getActivationState() != ISLAND_SLEEPING && b->body->isKinematicObject())
                b->body->saveKinematicState(dt);
    }
};

PhysicsWorld* PhysicsWorld::get() {
    return reg().world.get();
}

PhysicsWorld::PhysicsWorld() {
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    if (!physics_detail::referenceContacts) physics_detail::installNarrowphase(*dispatcher_);
    {
        auto bp = std::make_unique<btDbvtBroadphase>();
        // a moving object's box in the tree reaches ahead of it along its motion, so it is not
        // re-inserted and tested against both trees at every step it moves
        bp->m_prediction = 0.5f;
        broadphase_ = std::move(bp);
    }
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<Dynamics>(this, dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(toBt(reg().gravity));
    gContactAddedCallback = adjustInternalEdges;
    // pushing bodies out of deep contact moves them instead of giving them speed: a car that lands
    // hard on its chassis must not be thrown back into the air
    world_->getSolverInfo().m_splitImpulse = 1;
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 1.0f;  // every penetration, shallow or deep
    // bounds are brought up to date for awake objects only; static ones are updated when moved
    world_->setForceUpdateAllAabbs(false);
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
    s->info.object = &c->gameObject();
    s->order = nextOrder_++;
    colliderOrder_.push_back(s.get());
    markPending(*s);
    colliders_[c] = std::move(s);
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
            bodiesDirty_ = true;
        }
    }
    setMoving(*s, false);
    setWatched(*s, false);
    if (s->pending) std::erase(pending_, s);
    std::erase(shapeless_, s);
    std::erase(colliderOrder_, s);
    colliders_.erase(it);
    // forget its pairs: no exit is reported for a collider that went away
    std::erase_if(current_,
                  [c](const Contact& k) { return k.a.get() == c || k.b.get() == c || !k.a || !k.b; });
    std::erase_if(currentKeys_, [c](const auto& k) { return k.first.a == c || k.first.b == c; });
}

void PhysicsWorld::bodyEnabled(Rigidbody* rb) {
    if (bodies_.count(rb)) return;
    auto b = std::make_unique<BodyState>();
    b->rb = rb;
    b->ref = WeakRef<Rigidbody>(rb);
    b->info.body = b.get();
    b->info.owner = rb;
    b->info.moving = true;
    b->info.object = &rb->gameObject();
    rb->state_ = b.get();
    bodyOrder_.push_back(b.get());
    bodies_[rb] = std::move(b);
    bodiesDirty_ = true;
    // the colliders below it may ride on it from now on
    rb->gameObject().visit(false, [this](GameObject& g) {
        for (auto& comp : g.components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()))
                if (auto it = colliders_.find(c); it != colliders_.end()) markPending(*it->second);
        return true;
    });
}

void PhysicsWorld::bodyDisabled(Rigidbody* rb) {
    auto it = bodies_.find(rb);
    if (it == bodies_.end()) return;
    BodyState* b = it->second.get();
    if (b->body) world_->removeRigidBody(b->body.get());
    for (auto* s : b->children) {
        s->sig.owner = reinterpret_cast<Rigidbody*>(1);  // force a re-home, even onto this body again
        markPending(*s);
    }
    std::erase(bodyOrder_, b);
    bodies_.erase(it);
    rb->state_ = nullptr;
    bodiesDirty_ = true;
}

void PhysicsWorld::markPending(ColliderState& s) {
    if (s.pending) return;
    s.pending = true;
    pending_.push_back(&s);
}

namespace {
// Keeps a list in enable order without sorting it again.
void insertInOrder(std::vector<ColliderState*>& list, ColliderState* s) {
    auto at =
        std::lower_bound(list.begin(), list.end(), s,
                         [](const ColliderState* a, const ColliderState* b) { return a->order < b->order; });
    list.insert(at, s);
}
}  // namespace

void PhysicsWorld::setMoving(ColliderState& s, bool moving) {
    if (s.moving == moving) return;
    s.moving = moving;
    if (moving)
        insertInOrder(moving_, &s);
    else
        std::erase(moving_, &s);
}

void PhysicsWorld::setWatched(ColliderState& s, bool watched) {
    Transform* t = watched ? &s.collider->transform() : nullptr;
    if (s.watched == t) return;
    if (s.watched) {
        auto it = staticByTransform_.find(s.watched);
        if (it != staticByTransform_.end()) {
            std::erase(it->second, &s);
            if (it->second.empty()) {
                staticMoves_.unwatch(*s.watched);
                staticByTransform_.erase(it);
            }
        }
    }
    s.watched = t;
    if (t) {
        staticByTransform_[t].push_back(&s);
        staticMoves_.watch(*t);
    }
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
        staticRays_.remove(s);
        world_->removeCollisionObject(s.object.get());
        s.object.reset();
    }
}
}  // namespace engine
