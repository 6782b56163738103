#pragma once
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;

struct RaycastHit {
    vec3 point{0};
    vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    GameObject* gameObject() const;
};

enum class QueryTriggers { Collide, Ignore };

// The physics world: fixed 0.02 s steps from engine Time (Phase::PhysicsStep), contact and
// trigger callbacks right after (Phase::AfterPhysicsStep). Scene builders and tests call
// install() once; Engine::reset() tears the world down again.
class Physics {
  public:
    static constexpr int AllLayers = ~0;
    // Everything but layer 2 (GameObject::IgnoreRaycastLayer).
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    static void install();
    static bool installed();

    static vec3 gravity();
    static void setGravity(const vec3& g);

    // Collisions and trigger contacts between two layers (both ways).
    static void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool getIgnoreLayerCollision(int layerA, int layerB);

    // Closest hit along the ray. A ray that starts inside a collider does not hit that collider.
    // `ignore`: a body whose colliders the ray passes through (a car looking down past itself).
    static bool raycast(const vec3& origin, const vec3& direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide,
                        const Rigidbody* ignore = nullptr);
    static bool raycast(const vec3& origin, const vec3& direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        int layerMask = DefaultRaycastLayers);
    // Colliders touching the sphere, each once.
    static std::vector<Collider*> overlapSphere(const vec3& center, float radius, int layerMask = AllLayers,
                                                QueryTriggers triggers = QueryTriggers::Collide);

    // Ray casts and contact tests walk the physics library's own trees instead of the grids that
    // stand in for them (the grids give the same answers, to the bit: tests compare the two).
    static void setTreeQueries(bool on);
    // Contacts come from the physics library's own algorithms instead of the leaner ones that
    // stand in for them (the same contacts, to the bit: tests compare the two). Read when the
    // world is installed.
    static void setReferenceContacts(bool on);
    // What the lean contact algorithms did since the last engine reset (tests, profiling): body
    // pairs run as their compound's one child, mesh triangles dropped before the library's own
    // test and triangles handed on to it.
    struct LeanContactCounts {
        long singleChildPairs = 0, trianglesSkipped = 0, trianglesPassed = 0;
    };
    static LeanContactCounts leanContactCounts();

    // Runs one step at once, outside the engine loop (tools and tests of the world itself).
    static void simulate(float dt);
    static long stepCount();

    // Raised inside the physics step: before Bullet integrates (drive forces go here) and after
    // the poses were written back.
    static Signal<float>& beforeStep();
    static Signal<float>& afterStep();
};

}  // namespace engine
