#pragma once
// The Bullet side of engine/physics. Only backend files (physics, vehicle) include this.
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformWatch.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/backend/StaticRayGrid.h"

namespace engine {

inline btVector3 toBt(const vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline vec3 fromBt(const btVector3& v) {
    return vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline quat fromBt(const btQuaternion& q) {
    return quat(q.w(), q.x(), q.y(), q.z());
}

namespace physics_detail {

class GridMeshShape;

// What a Bullet collision object stands for (its user pointer).
struct ObjectInfo {
    int layer = 0;                 // as of the last sync; queries read the object's own
    GameObject* object = nullptr;  // the collider's or body's object
    bool trigger = false;
    bool moving = false;         // dynamic/kinematic body, or a trigger riding on one
    Rigidbody* owner = nullptr;  // the body it belongs to
    struct ColliderState* single = nullptr;
    struct BodyState* body = nullptr;
    // a static collider's layer may change after its last sync (set up by a race component)
    int liveLayer() const;
};

// What decides whether a collider's Bullet shape must be rebuilt.
struct ShapeSignature {
    Collider::Kind kind = Collider::Kind::None;
    bool trigger = false;
    vec3 size{0}, center{0}, scale{1};
    float radius = 0;
    const void* mesh = nullptr;
    unsigned meshVersion = 0;
    bool convex = false;
    bool smoothEdges = false;
    Rigidbody* owner = nullptr;
    bool operator==(const ShapeSignature&) const = default;
};

struct ColliderState {
    Collider* collider = nullptr;
    WeakRef<Collider> ref;
    ShapeSignature sig;
    std::unique_ptr<btCollisionShape> shape;
    GridMeshShape* grid = nullptr;  // the shape, when it is a triangle mesh
    std::unique_ptr<btStridingMeshInterface> meshData;
    std::unique_ptr<btTriangleInfoMap> edgeInfo;  // a triangle mesh's shared edges (see PhysicsSync)
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    // static geometry and triggers have their own object; body children live in the compound
    std::unique_ptr<btCollisionObject> object;
    ObjectInfo info;
    unsigned transformVersion = ~0u;
    vec3 aabbMin{0}, aabbMax{0};
    int childIndex = -1;
    std::uint64_t order = 0;       // enable order: syncs run in it, so builds are deterministic
    bool pending = false;          // in the world's list to re-read at the next sync
    bool moving = false;           // in the world's list of colliders that ride on a body
    Transform* watched = nullptr;  // a static collider's transform, watched for moves
    // in the static ray grid: the columns it is listed in (see StaticRayGrid)
    bool gridIn = false, gridBig = false;
    int gridX0 = 0, gridZ0 = 0, gridX1 = 0, gridZ1 = 0;
    std::uint32_t gridStamp = 0;
    // a trigger riding on a body: its pose in the body's frame, good while no transform from it up
    // to the body changed (its version then moves only with the body's: see placeRider)
    btTransform onBody;
    unsigned onBodyGap = 0;
    unsigned onBodyBuild = ~0u;
};

struct BodyState {
    Rigidbody* rb = nullptr;
    WeakRef<Rigidbody> ref;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderState*> children;
    ObjectInfo info;
    btTransform comOffset;  // body frame relative to the object's frame
    unsigned transformVersion = ~0u;
    bool dirty = true;
    float builtMass = -1;
    bool builtKinematic = false;
    unsigned builds = 0;                                  // times its Bullet body was made
    btVector3 preVelocity{0, 0, 0}, preAngular{0, 0, 0};  // before the last step: approach speeds
};

}  // namespace physics_detail

// The one physics world. Exists between Physics::install() and Engine::reset().
class PhysicsWorld {
  public:
    static PhysicsWorld* get();

    btDiscreteDynamicsWorld& world() { return *world_; }
    // Bullet body of a Rigidbody as built by the last sync (null when it has no collider yet).
    btRigidBody* bodyOf(Rigidbody* rb);
    // True for objects a wheel ray or the ground test should stand on.
    static bool isSolid(const btCollisionObject* o);
    static const physics_detail::ObjectInfo* info(const btCollisionObject* o) {
        return static_cast<const physics_detail::ObjectInfo*>(o->getUserPointer());
    }
    // The collider a hit on `o` means (child `index` of a body's compound).
    static Collider* colliderOf(const btCollisionObject* o, int index);

    void step(float dt);
    // Queries between steps see objects enabled since the last step.
    void prepareQueries() {
        if (!pending_.empty() || bodiesDirty_) sync();
    }
    void dispatchEvents();
    long steps() const { return steps_; }

    // Bullet's ray test, with plain boxes (the world's floor slab, edge walls) hit in closed form
    // instead of by Bullet's iterative convex cast, which costs a wheel ray's worth for each, and
    // the static objects near the ray taken from a grid instead of the broadphase tree.
    void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb) const;
    // Each object whose box in the broadphase meets [mn, mx] and that `keep` keeps, as the
    // broadphase's box test finds them and in its order, with the static objects taken from the
    // ray grid.
    using ObjectFilter = bool (*)(const btCollisionObject*, const void* context);
    void objectsInBox(const btVector3& mn, const btVector3& mx, std::vector<const btCollisionObject*>& out,
                      ObjectFilter keep = nullptr, const void* context = nullptr) const;
    // The same against the given objects only (gathered and filtered by the caller: the
    // callback's needsCollision is not asked again).
    static void rayTestObjects(const btVector3& from, const btVector3& to,
                               const std::vector<const btCollisionObject*>& objects,
                               btCollisionWorld::RayResultCallback& cb);

    // registry, called by components
    void colliderEnabled(Collider* c);
    void colliderDisabled(Collider* c);
    void bodyEnabled(Rigidbody* rb);
    void bodyDisabled(Rigidbody* rb);

    PhysicsWorld();
    ~PhysicsWorld();

    int substeps = 1;
    unsigned ignoreMatrix[32] = {};

  private:
    struct Dynamics;
    void sync();
    void syncCollider(physics_detail::ColliderState& s, bool rehome);
    void markPending(physics_detail::ColliderState& s);
    void setMoving(physics_detail::ColliderState& s, bool moving);
    void setWatched(physics_detail::ColliderState& s, bool watched);
    void buildCollider(physics_detail::ColliderState& s);
    void removeColliderObject(physics_detail::ColliderState& s);
    void rebuildBody(physics_detail::BodyState& b);
    void placeObject(physics_detail::ColliderState& s);
    void placeRider(physics_detail::ColliderState& s);
    void collectContacts();
    btTransform bodyFrameOf(physics_detail::BodyState& b) const;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;

    std::unordered_map<Collider*, std::unique_ptr<physics_detail::ColliderState>> colliders_;
    std::unordered_map<Rigidbody*, std::unique_ptr<physics_detail::BodyState>> bodies_;
    std::vector<physics_detail::ColliderState*> colliderOrder_;  // insertion order: deterministic
    std::vector<physics_detail::BodyState*> bodyOrder_;
    std::uint64_t nextOrder_ = 0;
    // Each step touches only what can change: the colliders riding on bodies, and the others only
    // when they are new, marked changed, lose or gain a body, or are moved by code. A track's
    // static road segments cost nothing per step.
    std::vector<physics_detail::ColliderState*> pending_;
    std::vector<physics_detail::ColliderState*> moving_;     // in enable order
    std::vector<physics_detail::ColliderState*> shapeless_;  // retried each step (e.g. a mesh not set yet)
    TransformWatch staticMoves_;
    std::unordered_map<const Transform*, std::vector<physics_detail::ColliderState*>> staticByTransform_;
    mutable physics_detail::StaticRayGrid staticRays_;
    mutable std::vector<const btCollisionObject*> rayObjects_;
    struct BoxEntry {
        bool fixed;
        std::uint64_t path;
        const btCollisionObject* object;
    };
    mutable std::vector<BoxEntry> boxOrder_;
    void objectsInBoxByTree(const btVector3& mn, const btVector3& mx,
                            std::vector<const btCollisionObject*>& out) const;
    bool bodiesDirty_ = true;
    bool triggersBoxed_ = false;  // the riding triggers' boxes are where this step placed them
    long staticAddedAt_ = -1;     // step the last static objects came in; their broadphase tree is rebuilt

    struct PairKey {
        const Collider* a;
        const Collider* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
        }
    };
    struct Contact {
        WeakRef<Collider> a, b;
        bool trigger = false;
        vec3 point{0}, normal{0}, impulse{0}, relativeVelocity{0};
    };
    std::vector<Contact> current_;  // pairs touching after the last step, in manifold order
    std::unordered_map<PairKey, std::size_t, PairHash> currentKeys_;
    struct Event {
        enum Type { TriggerEnter, TriggerExit, CollisionEnter } type;
        Contact contact;
    };
    std::vector<Event> events_;
    long steps_ = 0;
};

}  // namespace engine
