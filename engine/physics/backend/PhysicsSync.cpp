// Colliders and bodies into Bullet shapes and objects: built when they appear or change.
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/backend/GridMeshShape.h"
#include "engine/physics/backend/PhysicsRegistry.h"
#include "engine/render/Mesh.h"

namespace engine {

using physics_detail::BodyState;
using physics_detail::ColliderState;
using physics_detail::makeTransform;
using physics_detail::ObjectInfo;
using physics_detail::reg;

namespace {
// Gathers what the shape is built from, for syncCollider to compare with the signature of the last
// build; a difference there means a rebuild. Only the fields of the collider's own kind are filled
// in.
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
            // With the version beside the pointer, a mesh edited in place counts as a change too.
            g.meshVersion = m.sharedMesh ? m.sharedMesh->version : 0;
            g.convex = m.convex;
            g.smoothEdges = m.smoothEdges;
            break;
        }
        default:
            break;
    }
    return g;
}
}  // namespace

// Builds from `s.sig`, so the caller stores the new signature first and takes the old Bullet
// object out of the world, since that object points at the shape freed here. A mesh that is
// missing, has no positions or has fewer than three indices leaves `s.shape` null.
void PhysicsWorld::buildCollider(ColliderState& s) {
    Collider& c = *s.collider;
    s.shape.reset();
    s.grid = nullptr;
    s.edgeInfo.reset();  // after the shape that points at it
    // The index array points into `vertices` and `indices`, so it goes before they are emptied.
    s.meshData.reset();
    s.vertices.clear();
    s.indices.clear();
    // Box and sphere sizes must not turn negative under a mirroring scale; the mesh cases use the
    // signed scale, so a mirrored mesh stays mirrored.
    vec3 sc = glm::abs(s.sig.scale);
    switch (s.sig.kind) {
        case Collider::Kind::Box:
            // Bullet takes half extents. Size (2, 0, 4) at scale 1 gives (1, 0.001, 2): the floor
            // keeps a flat box from having no thickness.
            s.shape = std::make_unique<btBoxShape>(toBt(glm::max(s.sig.size * sc * 0.5f, vec3(0.001f))));
            break;
        case Collider::Kind::Sphere:
            // A sphere cannot be stretched, so the largest axis counts: radius 0.5 at scale (1, 2,
            // 3) becomes 1.5.
            s.shape = std::make_unique<btSphereShape>(
                std::max(0.001f, s.sig.radius * std::max({sc.x, sc.y, sc.z})));
            break;
        case Collider::Kind::Mesh: {
            auto* mc = static_cast<MeshCollider*>(&c);
            if (!mc->sharedMesh || mc->sharedMesh->positions.empty()) break;
            const Mesh& m = *mc->sharedMesh;
            // Bullet's triangle meshes are meant for objects the simulation does not move, so a
            // mesh on a dynamic body becomes a hull whatever its own setting.
            bool convex = mc->convex || (s.sig.owner && !s.sig.owner->isKinematic());
            if (convex) {
                btConvexHullShape full;
                // `false` puts off the bounds update, which is then done once after the last point
                // instead of for each one.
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
                    // a box mesh repeats each corner for every face that meets there: the same
                    // hull from each corner once, and every contact test looks at fewer points
                    auto h = std::make_unique<btConvexHullShape>();
                    // Compared before scaling and for exact equality. The search is quadratic, but
                    // at most 48 points get here; a cube mesh of 24 vertices ends up with 8.
                    std::vector<vec3> seen;
                    for (auto& p : m.positions)
                        if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
                            seen.push_back(p);
                            h->addPoint(toBt(p * s.sig.scale), false);
                        }
                    h->recalcLocalAabb();
                    s.shape = std::move(h);
                }
            } else {
                // The scale is baked into the vertices, so the Bullet shape needs no scaling of
                // its own; a new scale changes the signature and brings a rebuild.
                for (auto& p : m.positions) {
                    vec3 q = p * s.sig.scale;
                    s.vertices.insert(s.vertices.end(), {q.x, q.y, q.z});
                }
                // All submeshes go into one list, so triangle numbers run on across them: after a
                // first submesh of 6 indices, the second one starts at triangle 2.
                for (auto& sm : m.subMeshes)
                    for (auto i : sm.indices) s.indices.push_back(static_cast<int>(i));
                if (s.indices.size() < 3) break;
                // Bullet reads the triangles through these pointers and copies nothing, so
                // `vertices` and `indices` must not change size while the shape lives.
                auto arr = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(s.indices.size() / 3), s.indices.data(), 3 * sizeof(int),
                    static_cast<int>(m.positions.size()), s.vertices.data(), 3 * sizeof(btScalar));
                auto mesh = std::make_unique<physics_detail::GridMeshShape>(arr.get());
                // A plain pointer for the ray tests; `s.shape` becomes the owner below, and moving
                // the unique_ptr leaves the mesh where it is.
                s.grid = mesh.get();
                if (s.sig.smoothEdges) {
                    // a box sliding over the mesh must not catch on the edges between its triangles
                    // (a car's floor scraping the road was stopped dead and spun)
                    s.edgeInfo = std::make_unique<btTriangleInfoMap>();
                    // This also hands the map to the mesh. It takes effect through the custom
                    // material flag that syncCollider sets when `edgeInfo` exists.
                    btGenerateInternalEdgeInfo(mesh.get(), s.edgeInfo.get());
                }
                s.shape = std::move(mesh);
                s.meshData = std::move(arr);
            }
            break;
        }
        default:
            break;
    }
    // The ray queries get from a Bullet shape back to its collider state, and so to `grid`,
    // through this pointer.
    if (s.shape) s.shape->setUserPointer(&s);
}

btTransform PhysicsWorld::bodyFrameOf(BodyState& b) const {
    // Bullet puts a body's origin at its centre of mass, hence the offset; step() multiplies by
    // its inverse on the way back. The transform's scale is left out, as `comOffset` already
    // includes it.
    Transform& t = b.rb->transform();
    return makeTransform(t.position(), t.rotation()) * b.comOffset;
}

// Which colliders belong to which body, which shapes need rebuilding. Per step this looks at the
// colliders riding on bodies and at the bodies; the rest only when they were marked.
void PhysicsWorld::sync() {
    for (Transform* t : staticMoves_.takeMoved())
        if (auto it = staticByTransform_.find(t); it != staticByTransform_.end())
            for (auto* s : it->second) markPending(*s);
    if (!pending_.empty()) {
        auto batch = std::move(pending_);
        // A moved-from vector may hold anything, so it is cleared before new marks can land in it.
        pending_.clear();
        // Children join their bodies, and objects the world, in the sequence of this loop; sorting
        // makes that independent of which collider was marked first.
        std::sort(batch.begin(), batch.end(),
                  [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; });
        for (auto* s : batch) {
            s->pending = false;
            syncCollider(*s, true);
        }
    }
    if (!shapeless_.empty()) {
        // Those still without a shape put themselves back on the list in syncCollider.
        auto retry = std::move(shapeless_);
        shapeless_.clear();
        for (auto* s : retry) syncCollider(*s, false);
    }
    // By index, because syncCollider can call setMoving while this loop runs.
    for (std::size_t i = 0; i < moving_.size(); ++i) syncCollider(*moving_[i], false);
    // Bodies come after the colliders, which mark them dirty and fill their child lists: a body
    // with several changed colliders is rebuilt once.
    for (auto* b : bodyOrder_) {
        if (!b->ref) continue;
        Rigidbody& rb = *b->rb;
        if (b->body && (rb.isKinematic() != b->builtKinematic || rb.mass != b->builtMass)) b->dirty = true;
        if (b->dirty) rebuildBody(*b);
        int layer = rb.gameObject().layer;
        if (layer != b->info.layer) {
            b->info.layer = layer;
            // Drops the collision algorithms its pairs hold, and their contacts with them, so that
            // the next step sets them up afresh under the new layer.
            if (b->body && b->body->getBroadphaseHandle())
                world_->getPairCache()->cleanProxyFromPairs(b->body->getBroadphaseHandle(),
                                                            dispatcher_.get());
        }
    }
    bodiesDirty_ = false;
}

// `rehome`: find the body it rides on again (it, a parent or a body came or went).
void PhysicsWorld::syncCollider(ColliderState& st, bool rehome) {
    ColliderState* s = &st;
    if (!s->ref) return;
    Collider& c = *s->collider;
    Rigidbody* owner = s->sig.owner;
    // Otherwise the owner of the last build stands, which saves the search for it at each step.
    if (rehome || !s->shape) {
        owner = c.attachedRigidbody();
        // A body that is not registered counts as none, and the collider is then treated as
        // static.
        if (owner && !bodies_.count(owner)) owner = nullptr;
    }
    auto sig = signatureOf(c, owner);
    int layer = c.gameObject().layer;
    if (!(sig == s->sig) || !s->shape) {
        Rigidbody* oldOwner = s->sig.owner;
        s->sig = sig;
        removeColliderObject(*s);
        buildCollider(*s);
        // The body it left and the one it joins both need a new compound: the old one still points
        // at the shape just freed.
        for (auto* b : bodyOrder_) {
            if (b->rb == oldOwner || b->rb == owner) b->dirty = true;
            std::erase(b->children, s);
        }
        bodiesDirty_ = true;
        s->info.trigger = c.isTrigger;
        s->info.layer = layer;
        s->info.owner = owner;
        s->info.moving = owner != nullptr;
        s->transformVersion = ~0u;
        setMoving(*s, owner != nullptr);
        setWatched(*s, owner == nullptr);
        if (!s->shape) {
            // A collider already on the list can also come in through the pending batch, so it is
            // looked for first.
            if (std::find(shapeless_.begin(), shapeless_.end(), s) == shapeless_.end())
                shapeless_.push_back(s);
            return;
        }
        // Having no contact response is a flag of a whole object, so a trigger on a body gets an
        // object of its own; only solid colliders become children of the compound.
        if (!owner || c.isTrigger) {
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(s->shape.get());
            o->setUserPointer(&s->info);
            o->setFriction(c.friction);
            o->setRestitution(c.bounciness);
            int flags = btCollisionObject::CF_STATIC_OBJECT;
            if (c.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (s->edgeInfo) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
            if (owner) {
                // Replaces the static flags set above: a riding trigger is moved at each step and
                // has to stay awake.
                flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
                o->setActivationState(DISABLE_DEACTIVATION);
            } else {
                // as Bullet does for its own static bodies: asleep, so no step updates its bounds
                o->setActivationState(ISLAND_SLEEPING);
                // Each further static object pushes the tree rebuild in step() back: one added at
                // step 10 has it done at step 13.
                staticAddedAt_ = steps_;
            }
            o->setCollisionFlags(flags);
            s->object = std::move(o);
            // Placed before it is added, so that it enters the broadphase with the right bounds.
            placeObject(*s);
            world_->addCollisionObject(s->object.get(), btBroadphaseProxy::DefaultFilter,
                                       btBroadphaseProxy::AllFilter);
            if (!owner) staticRays_.add(*s);
        } else {
            bodies_[owner]->children.push_back(s);
        }
    } else if (layer != s->info.layer) {
        s->info.layer = layer;
        btCollisionObject* o = s->object.get();
        // A solid collider on a body has no object of its own; the pairs are its body's.
        if (!o && owner) o = bodies_[owner]->body.get();
        if (o && o->getBroadphaseHandle())
            world_->getPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher_.get());
    }
    // Riding triggers are left to placeRider. One built just above has its version recorded
    // already and is not placed twice.
    if (!owner && s->object && c.transform().version() != s->transformVersion)
        placeObject(*s);  // moved by code
}

void PhysicsWorld::rebuildBody(BodyState& b) {
    b.dirty = false;
    Rigidbody& rb = *b.rb;
    vec3 keepV = rb.velocity(), keepW = rb.angularVelocity();
    // The body leaves the world before it is destroyed, and goes before the compound it points at.
    if (b.body) {
        world_->removeRigidBody(b.body.get());
        b.body.reset();
    }
    b.compound.reset();
    // Makes the poses cached by placeRider stale, as the centre of mass may shift with the
    // rebuild.
    ++b.builds;
    // No body without solid colliders; pending forces stay stored until there is one.
    if (b.children.empty()) return;
    // Must be set before bodyFrameOf is called, which reads it. A centre of mass of (0, -0.5, 0)
    // at scale 2 puts the frame 1 below the transform, and the children are then placed relative
    // to that frame.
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
    // A plain mean, whatever the colliders' sizes: 0.2 and 0.6 give 0.4. The early return above
    // rules out a division by zero.
    friction /= b.children.size();
    bounce /= b.children.size();
    b.builtKinematic = rb.isKinematic();
    b.builtMass = rb.mass;
    // Mass 0 means immovable to Bullet, so a dynamic body is kept just above it.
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
        // Set before adding: Bullet puts static bodies to sleep when they are added, but leaves
        // this state alone.
        b.body->setActivationState(DISABLE_DEACTIVATION);
    }
    world_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Comes after adding, which gives the body the world's gravity; the flag keeps later changes
    // of the world's gravity away from it.
    if (!rb.useGravity) {
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
    b.body->setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    if (rb.continuousCollision) {
        btVector3 mn, mx;
        b.compound->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 ext = mx - mn;
        // Bounds of 4 x 1 x 2 give a smallest side of 1: motion beyond 0.25 in a substep is swept,
        // with a sphere of radius 0.4 that fits inside the body.
        float smallest = std::min({ext.x(), ext.y(), ext.z()});
        b.body->setCcdMotionThreshold(smallest * 0.25f);
        b.body->setCcdSweptSphereRadius(smallest * 0.4f);
    }
    if (!rb.isKinematic()) {
        // Velocities first, since an impulse adds to the velocity and setting it afterwards would
        // wipe that out.
        b.body->setLinearVelocity(toBt(keepV));
        b.body->setAngularVelocity(toBt(keepW));
        if (glm::length(rb.pendingForce_) > 0) b.body->applyCentralForce(toBt(rb.pendingForce_));
        if (glm::length(rb.pendingImpulse_) > 0) b.body->applyCentralImpulse(toBt(rb.pendingImpulse_));
        if (glm::length(rb.pendingTorque_) > 0) b.body->applyTorque(toBt(rb.pendingTorque_));
    }
    rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingTorque_ = vec3(0);
    // Keeps step() from taking the body for one that code has moved and teleporting it.
    b.transformVersion = rb.transform().version();
}

void PhysicsWorld::placeObject(ColliderState& s) {
    Transform& t = s.collider->transform();
    btTransform w = makeTransform(t.position(), t.rotation()) *
                    btTransform(btQuaternion::getIdentity(), toBt(s.collider->center * t.lossyScale()));
    s.object->setWorldTransform(w);
    s.object->setInterpolationWorldTransform(w);
    // There is no handle yet when syncCollider places a new object; adding it works out the bounds
    // then.
    if (s.object->getBroadphaseHandle()) world_->updateSingleAabb(s.object.get());
    // Entered again after the bounds update, so that ray queries find it at its new place.
    if (s.gridIn) {
        staticRays_.remove(s);
        staticRays_.add(s);
    }
    s.transformVersion = t.version();
}
}  // namespace engine

namespace engine {

// A trigger on a car is placed at every step. Its pose follows from the body's pose and the
// local poses between the two, which stay put: the body's frame times the pose it had there
// saves working the trigger's world pose out through every transform above it. A change of any
// transform bumps its own version and those below it, so while only the body and what is above
// it move, the trigger's version stays the same distance ahead of the body's.
void PhysicsWorld::placeRider(ColliderState& s) {
    BodyState* b = s.info.owner ? s.info.owner->state_ : nullptr;
    // A body whose colliders are all triggers has no Bullet body to follow.
    if (!b || !b->body) {
        placeObject(s);
        return;
    }
    // Trigger at version 12 and body at 9 give 3; the body moves, 13 and 10, still 3. If the
    // trigger's local pose changes as well, 14 and 10 give 4, and the pose is worked out anew.
    const unsigned gap = s.collider->transform().version() - b->rb->transform().version();
    if (s.onBodyBuild == b->builds && s.onBodyGap == gap) {
        btTransform w = b->body->getWorldTransform() * s.onBody;
        s.object->setWorldTransform(w);
        s.object->setInterpolationWorldTransform(w);
        if (s.object->getBroadphaseHandle()) world_->updateSingleAabb(s.object.get());
        return;
    }
    placeObject(s);
    // taken out from under its body (nothing re-homes it before it is marked): its own pose
    if (!s.collider->transform().isChildOf(&b->rb->transform())) {
        // Matches no build count, so the next step comes this way again instead of using an old
        // `onBody`.
        s.onBodyBuild = ~0u;
        return;
    }
    // Relative to the centre-of-mass frame, because the quick path multiplies it by Bullet's body
    // transform. It reads the pose placeObject has just set.
    s.onBody = bodyFrameOf(*b).inverse() * s.object->getWorldTransform();
    s.onBodyBuild = b->builds;
    s.onBodyGap = gap;
}
}  // namespace engine
