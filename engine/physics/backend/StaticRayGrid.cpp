#include "engine/physics/backend/StaticRayGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/backend/PhysicsWorld.h"

namespace engine::physics_detail {

namespace {
// floor without the library call (the same for any column a world can have)
int column(float v, float cell) {
    const float f = v / cell;
    const int i = static_cast<int>(f);
    return static_cast<float>(i) > f ? i - 1 : i;
}
}  // namespace

void StaticRayGrid::add(ColliderState& s) {
    if (s.gridIn || !s.object || !s.object->getBroadphaseHandle()) return;
    // the object's box in the broadphase tree, which a ray walk tests (it may reach further than
    // the object's own box)
    auto* p = static_cast<const btDbvtProxy*>(s.object->getBroadphaseHandle());
    const btVector3 mn = p->leaf ? p->leaf->volume.Mins() : p->m_aabbMin;
    const btVector3 mx = p->leaf ? p->leaf->volume.Maxs() : p->m_aabbMax;
    s.gridIn = true;
    s.gridX0 = column(mn.x(), Cell);
    s.gridZ0 = column(mn.z(), Cell);
    s.gridX1 = column(mx.x(), Cell);
    s.gridZ1 = column(mx.z(), Cell);
    s.gridBig = s.gridX1 - s.gridX0 >= MaxSpan || s.gridZ1 - s.gridZ0 >= MaxSpan;
    if (s.gridBig) {
        big_.push_back(&s);
        return;
    }
    for (int z = s.gridZ0; z <= s.gridZ1; ++z)
        for (int x = s.gridX0; x <= s.gridX1; ++x) cells_[key(x, z)].push_back(&s);
}

void StaticRayGrid::remove(ColliderState& s) {
    if (!s.gridIn) return;
    s.gridIn = false;
    if (s.gridBig) {
        std::erase(big_, &s);
        return;
    }
    for (int z = s.gridZ0; z <= s.gridZ1; ++z)
        for (int x = s.gridX0; x <= s.gridX1; ++x) {
            auto it = cells_.find(key(x, z));
            if (it == cells_.end()) continue;
            std::erase(it->second, &s);
            if (it->second.empty()) cells_.erase(it);
        }
}

bool StaticRayGrid::gather(const btVector3& from, const btVector3& to,
                           std::vector<const btCollisionObject*>& out) {
    // a box's bounds may sit exactly on the ray: widen the ray's plan a little
    const float pad = 1e-3f;
    const int x0 = column(std::min(from.x(), to.x()) - pad, Cell),
              x1 = column(std::max(from.x(), to.x()) + pad, Cell);
    const int z0 = column(std::min(from.z(), to.z()) - pad, Cell),
              z1 = column(std::max(from.z(), to.z()) + pad, Cell);
    if (static_cast<long>(x1 - x0 + 1) * (z1 - z0 + 1) > MaxColumnsPerRay) return false;
    if (++stamp_ == 0) {
        // once in four billion rays: forget the old marks
        for (auto& [k, list] : cells_)
            for (auto* s : list) s->gridStamp = 0;
        stamp_ = 1;
    }
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            auto it = cells_.find(key(x, z));
            if (it == cells_.end()) continue;
            for (ColliderState* s : it->second) {
                if (s->gridStamp == stamp_) continue;
                s->gridStamp = stamp_;
                out.push_back(s->object.get());
            }
        }
    for (ColliderState* s : big_) out.push_back(s->object.get());
    return true;
}

}  // namespace engine::physics_detail
