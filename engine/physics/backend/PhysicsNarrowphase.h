#pragma once
// Engine-internal: the contact algorithms the world's dispatcher uses in place of two of
// Bullet's, for the same contacts at a fraction of the cost.
#include <btBulletCollisionCommon.h>

#include "engine/physics/Physics.h"

namespace engine::physics_detail {

// A body's compound with a single child (a car's hull) is tested as that child, without the
// compound's general bookkeeping; a convex shape against a triangle mesh skips, before Bullet's
// own per-triangle test, the triangles that test is certain to drop. Both make the manifolds,
// their points and their order exactly as Bullet's own algorithms do.
void installNarrowphase(btCollisionDispatcher& dispatcher);

// Physics::leanContactCounts, kept here.
Physics::LeanContactCounts& narrowphaseCounts();

}  // namespace engine::physics_detail
