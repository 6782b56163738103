#pragma once
// Where the world's static objects stand, for ray casts.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::physics_detail {

struct ColliderState;

// A ray cast walks Bullet's broadphase tree, which holds a thousand static boxes and meshes
// around a track under a few that span the whole world: a ray a metre and a half long paid
// for thousands of node tests. This grid of columns over the plan (x, z) lists each static
// object in the columns its box reaches; objects that reach very far are kept in one list
// that every ray looks at. A ray looks only at the columns its plan touches.
class StaticRayGrid {
  public:
    // `s` has its object in the world, placed.
    void add(ColliderState& s);
    void remove(ColliderState& s);
    // Each static object the segment's plan comes near, once, in a fixed order; false when the
    // segment crosses too many columns (then the broadphase walk is cheaper).
    bool gather(const btVector3& from, const btVector3& to, std::vector<const btCollisionObject*>& out);

  private:
    static constexpr float Cell = 8.0f;
    static constexpr int MaxSpan = 16;  // columns per side an object covers before it counts as big
    static constexpr int MaxColumnsPerRay = 32;
    static std::uint64_t key(int x, int z) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(z);
    }
    std::unordered_map<std::uint64_t, std::vector<ColliderState*>> cells_;
    std::vector<ColliderState*> big_;
    std::uint32_t stamp_ = 0;
};

}  // namespace engine::physics_detail
