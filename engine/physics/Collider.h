#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Rigidbody;
struct Mesh;

// Base of every collider. The physics backend turns the concrete shapes into bodies: colliders
// under a Rigidbody (on this object or a parent) move with it, the others are static geometry.
// Triggers never push anything; they report onTriggerEnter/Exit to both objects.
class Collider : public Component {
  public:
    enum class Kind { None, Box, Sphere, Mesh };

    bool isTrigger = false;
    vec3 center{0};
    float friction = 0.6f;
    float bounciness = 0.0f;

    // A bare Collider has no shape and takes no part in the world.
    virtual Kind kind() const { return Kind::None; }
    // The body this collider moves with (on this object or a parent), or null for static geometry.
    Rigidbody* attachedRigidbody() const;

    void onEnable() override;
    void onDisable() override;
    // The backend re-reads shape fields (size, mesh, radius, trigger flag, layer) on the next step.
    // Colliders riding on a body are compared every step anyway; static ones are read when
    // enabled, when moved and after this call, so that a long track's road costs nothing per step.
    void markShapeChanged();
};

class BoxCollider : public Collider {
  public:
    vec3 size{1};
    Kind kind() const override { return Kind::Box; }
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;
    Kind kind() const override { return Kind::Sphere; }
};

// A triangle mesh: static geometry as given, or (convex) the hull of its vertices, which is
// what a moving body needs.
class MeshCollider : public Collider {
  public:
    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;
    // For a surface things slide over (a road): contacts on the edges between its triangles take
    // the faces' normal, so a car's floor scraping along it is not stopped dead. Needs the faces
    // to point up at what drives on them; leave it off for solids hit from the side (walls).
    bool smoothEdges = false;
    Kind kind() const override { return Kind::Mesh; }
};

// What a collision callback receives.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    Collider* collider = nullptr;      // the other collider
    vec3 point{0};
    vec3 normal{0};
    vec3 relativeVelocity{0};  // closing velocity, from before the step
    vec3 impulse{0};           // total impulse of the contact this step
};

}  // namespace engine
