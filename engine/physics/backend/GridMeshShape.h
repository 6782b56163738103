#pragma once
// A static triangle mesh that answers Bullet's triangle queries from a grid over its plan.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics_detail {

// Bullet's tree walk costs a wheel ray or a car's contact test far more than the few triangles
// it finds under the car. This shape keeps Bullet's tree but answers box queries (contacts) and
// ray casts from columns over the mesh's plan (x, z of its own frame): each column lists the
// triangles whose box in the tree reaches it, in the order the tree walk meets them. A query
// takes the columns it touches, applies the tree's own leaf test to each triangle and hands
// them to the callback in the walk's order, so contacts and hits are the tree's to the bit.
// Queries that cover many columns (a long camera ray, a big box) walk the tree as before.
ATTRIBUTE_ALIGNED16(class) GridMeshShape : public btBvhTriangleMeshShape {
  public:
    BT_DECLARE_ALIGNED_ALLOCATOR();

    // The columns are built with the shape (when the scene's colliders come in), not at a query
    // in the middle of a race.
    explicit GridMeshShape(btStridingMeshInterface * mesh) : btBvhTriangleMeshShape(mesh, true) {
        build();
    }

    void processAllTriangles(btTriangleCallback * callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    // As performRaycast, from and to in the mesh's frame.
    void raycast(btTriangleCallback * callback, const btVector3& from, const btVector3& to);
    // The same in two halves, so a ray that meets no triangle's column costs no callback: the
    // leaves the ray's columns list (false: walk the tree), then the ray against those.
    bool rayLeaves(const btVector3& from, const btVector3& to, const int*& begin, const int*& end) const;
    void raycastLeaves(btTriangleCallback * callback, const btVector3& from, const btVector3& to,
                       const int* begin, const int* end);
    // The inverse of the static object's frame this mesh stands in (kept while the object stays
    // where it is: rays are cast into the mesh's frame many times a step).
    const btTransform& toLocal(const btCollisionObject& o) const {
        if (&o != frameOf_ || o.getUpdateRevisionInternal() != frameRevision_ || !o.isStaticObject()) {
            toLocal_ = o.getWorldTransform().inverse();
            frameOf_ = o.isStaticObject() ? &o : nullptr;
            frameRevision_ = o.getUpdateRevisionInternal();
        }
        return toLocal_;
    }

    // How far outside its triangles along each axis of its frame the mesh's ray test can find a
    // hit (the triangle test's edge tolerance, with room for rounding); unbounded when the
    // mesh's data is not plain.
    const btVector3& hitReach() const {
        return hitReach_;
    }

  private:
    struct Leaf {
        btVector3 v[3];
        btVector3 bounds[2];  // the tree's box, as the walk unpacks it
        unsigned short qmin[3], qmax[3];
        int part, index;
    };
    void build() const;
    // The leaves listed in the columns the box touches (widened by the tree's rounding), in
    // walk order; false: too many columns, walk the tree.
    bool gather(const btVector3& mn, const btVector3& mx, const int*& begin, const int*& end) const;
    bool overlaps(const Leaf& l, const unsigned short* qmin, const unsigned short* qmax) const {
        return l.qmin[0] <= qmax[0] && l.qmax[0] >= qmin[0] && l.qmin[1] <= qmax[1] && l.qmax[1] >= qmin[1] &&
               l.qmin[2] <= qmax[2] && l.qmax[2] >= qmin[2];
    }

    mutable bool usable_ = false;
    mutable btVector3 hitReach_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};
    mutable int depth_ = 0;  // a callback that queries again gets the tree walk
    mutable const btOptimizedBvh* bvh_ = nullptr;
    mutable std::vector<Leaf> leaves_;  // in walk order
    mutable std::vector<int> cellStart_, cellLeaves_;
    mutable float x0_ = 0, z0_ = 0, cell_ = 1, pad_ = 0, inv_ = 1, xEnd_ = 0, zEnd_ = 0;
    mutable int nx_ = 0, nz_ = 0;
    mutable btTransform toLocal_;
    mutable const btCollisionObject* frameOf_ = nullptr;
    mutable int frameRevision_ = 0;
    // the current query's leaves (in walk order) and a stamp per leaf so each is taken once
    mutable std::vector<int> found_;
    mutable std::vector<std::uint32_t> stamp_;
    mutable std::uint32_t query_ = 0;
};

}  // namespace engine::physics_detail
