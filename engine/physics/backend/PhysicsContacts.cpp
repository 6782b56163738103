// Contacts after a step: which pairs touch, and the trigger and collision callbacks they raise.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/physics/backend/PhysicsRegistry.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::makeTransform;
using physics_detail::ObjectInfo;
using physics_detail::reg;

// Compares the pairs touching after this step with those kept from the previous one and queues the
// differences in events_. No callback runs here: dispatchEvents delivers the queue. A pair that
// goes on touching raises nothing new.
void PhysicsWorld::collectContacts() {
    std::vector<Contact> now;
    now.reserve(current_.size() + 4);
    // Holds indices rather than pointers, since push_back may move the contacts.
    std::unordered_map<PairKey, std::size_t, PairHash> keys;  // pair -> its place in `now`
    keys.reserve(current_.size() + 4);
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
        // Distances are negative when the shapes overlap, so the smallest is the deepest. With
        // 0.02, 0.003 and -0.01, the first point is dropped, the second is taken because touching
        // is still -1 (0.003 < 0 alone would refuse it), and the third replaces it.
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
        // The deepest point's index picks the collider on each side, so one manifold yields at
        // most one pair.
        Collider* c0 = colliderOf(o0, pt.m_index0);
        Collider* c1 = colliderOf(o1, pt.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        // Lower address first, so a pair has the same key whichever way round Bullet lists its
        // objects.
        PairKey key = c0 < c1 ? PairKey{c0, c1} : PairKey{c1, c0};
        // now.size() is the place the new contact takes at the push_back below; nothing in between
        // may skip that push.
        if (auto [at, fresh] = keys.emplace(key, now.size()); !fresh) {
            // several manifolds of one pair (compound children): add up the impulse
            Contact& k = now[at->second];
            // If this manifold lists the two objects the other way round, its normals point the
            // opposite way and the sum is negated to match. Point, normal and relative velocity
            // stay those of the first manifold.
            k.impulse += fromBt(impulse) * (k.a.get() == c1 ? 1.0f : -1.0f);
            continue;
        }
        Contact k;
        // Object 1 becomes a and object 0 becomes b, so the normal runs from a to b and the
        // relative velocity is a's minus b's.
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
            // Anything without a rigid body or body state counts as standing still.
            if (!rb || !i || !i->body) return vec3(0);
            btVector3 r = at - rb->getCenterOfMassPosition();
            // Velocity at the contact point is linear plus spin cross lever: a spin of (0, 2, 0)
            // with r = (1, 0, 0) adds (0, 0, -2).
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
        // Only triggers get an exit event, and only while both colliders still exist.
        if (!k.a || !k.b || !k.trigger) continue;
        PairKey key = k.a.get() < k.b.get() ? PairKey{k.a.get(), k.b.get()} : PairKey{k.b.get(), k.a.get()};
        if (!keys.count(key)) events_.push_back({Event::TriggerExit, k});
    }
    // Replaced last, because both loops above need the previous step's pairs.
    current_ = std::move(now);
    currentKeys_ = std::move(keys);
}

namespace {
// The objects a contact of collider `c` is reported to: its own and its body's.
void forReceivers(Collider* c, const char* what, const std::function<void(Component&)>& fn) {
    // Gathered as weak references before any callback runs, since a callback may add or destroy
    // components.
    std::vector<WeakRef<Component>> targets;
    GameObject* own = &c->gameObject();
    for (auto& comp : own->components()) targets.emplace_back(comp.get());
    // Skipped when the body sits on the collider's own object, which would otherwise hear each
    // contact twice.
    if (Rigidbody* rb = c->attachedRigidbody(); rb && &rb->gameObject() != own)
        for (auto& comp : rb->gameObject().components()) targets.emplace_back(comp.get());
    // a callback that throws is reported like the other lifecycle calls; the rest still hear of it
    for (auto& t : targets)
        if (Component* p = t.get(); p && p->isActiveAndEnabled())
            Runtime::get().call(p, what, [&] { fn(*p); });
}
}  // namespace

void PhysicsWorld::dispatchEvents() {
    // Taken out of the member first, so events queued by a callback wait for the next call instead
    // of disturbing this loop.
    auto events = std::move(events_);
    events_.clear();
    for (auto& e : events) {
        Collider* a = e.contact.a.get();
        Collider* b = e.contact.b.get();
        if (!a || !b) continue;
        switch (e.type) {
            case Event::TriggerEnter:
                forReceivers(a, "onTriggerEnter", [&](Component& c) {
                    // Asked again for each receiver, as an earlier callback may have destroyed the
                    // other collider.
                    if (e.contact.b) c.onTriggerEnter(*e.contact.b);
                });
                forReceivers(b, "onTriggerEnter", [&](Component& c) {
                    if (e.contact.a) c.onTriggerEnter(*e.contact.a);
                });
                break;
            case Event::TriggerExit:
                forReceivers(a, "onTriggerExit", [&](Component& c) {
                    if (e.contact.b) c.onTriggerExit(*e.contact.b);
                });
                forReceivers(b, "onTriggerExit", [&](Component& c) {
                    if (e.contact.a) c.onTriggerExit(*e.contact.a);
                });
                break;
            case Event::CollisionEnter: {
                Collision ca{
                    &b->gameObject(), b, e.contact.point, e.contact.normal, e.contact.relativeVelocity,
                    e.contact.impulse};
                // The same hit seen from b: a normal of (0, 1, 0) for a becomes (0, -1, 0) here,
                // while the point is shared.
                Collision cb{
                    &a->gameObject(),  a, e.contact.point, -e.contact.normal, -e.contact.relativeVelocity,
                    -e.contact.impulse};
                forReceivers(a, "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(ca); });
                if (e.contact.b)
                    forReceivers(b, "onCollisionEnter", [&](Component& c) { c.onCollisionEnter(cb); });
                break;
            }
        }
    }
}
}  // namespace engine
