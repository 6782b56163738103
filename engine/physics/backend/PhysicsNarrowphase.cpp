// The world's contact algorithms for a car's hull: its one-child compound, and a convex shape
// against a triangle mesh. Each does what Bullet's own algorithm does, in the same order and
// with the same arithmetic, and leaves out only work whose outcome is known beforehand.
#include "engine/physics/backend/PhysicsNarrowphase.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btPoolAllocator.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace engine::physics_detail {

Physics::LeanContactCounts& narrowphaseCounts() {
    static Physics::LeanContactCounts c;
    return c;
}

namespace {

// The dispatcher's pool hands out blocks of one size whatever is asked for: an algorithm larger
// than the configuration's own gets memory of its own (the dispatcher frees either kind).
void* allocateAlgorithm(btDispatcher* d, std::size_t size) {
    btPoolAllocator* pool =
        static_cast<btCollisionDispatcher*>(d)->getCollisionConfiguration()->getCollisionAlgorithmPool();
    if (pool && size <= static_cast<std::size_t>(pool->getElementSize()))
        return d->allocateCollisionAlgorithm(static_cast<int>(size));
    return btAlignedAlloc(size, 16);
}

void destroyAlgorithm(btDispatcher* d, btCollisionAlgorithm* a) {
    a->~btCollisionAlgorithm();
    d->freeCollisionAlgorithm(a);
}

// ---------------------------------------------------------------- one-child compound

// Bullet's compound algorithm for a compound with one child and its own child tree: the same
// manifold refresh, the same tree and box tests deciding whether the child is tested and
// whether its algorithm (and manifold) lives on, the same wrapper for the child. It saves the
// tree walk, the transforms and boxes Bullet computes twice, and the per-child arrays.
class SingleChildCompound : public btActivatingCollisionAlgorithm {
  public:
    SingleChildCompound(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                        const btCollisionObjectWrapper* w1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, w0, w1),
          ci_(ci),
          swapped_(swapped),
          sharedManifold_(ci.m_manifold) {
        const btCollisionObjectWrapper* own = swapped ? w1 : w0;
        revision_ = static_cast<const btCompoundShape*>(own->getCollisionShape())->getUpdateRevision();
    }
    ~SingleChildCompound() override {
        if (child_) destroyAlgorithm(m_dispatcher, child_);
        if (general_) destroyAlgorithm(m_dispatcher, general_);
    }

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;

    btScalar calculateTimeOfImpact(btCollisionObject* b0, btCollisionObject* b1, const btDispatcherInfo& info,
                                   btManifoldResult* out) override {
        if (general_) return general_->calculateTimeOfImpact(b0, b1, info, out);
        if (!child_) return 1;
        // as Bullet's compound does: the child's algorithm sees the body moved to the child's frame
        btCollisionObject* own = swapped_ ? b1 : b0;
        btCollisionObject* other = swapped_ ? b0 : b1;
        auto* compound = static_cast<const btCompoundShape*>(own->getCollisionShape());
        btTransform orgTrans = own->getWorldTransform();
        own->setWorldTransform(orgTrans * compound->getChildTransform(0));
        btScalar f = child_->calculateTimeOfImpact(own, other, info, out);
        own->setWorldTransform(orgTrans);
        return std::min<btScalar>(1, f);
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (general_) return general_->getAllContactManifolds(manifolds);
        if (child_) child_->getAllContactManifolds(manifolds);
    }

  private:
    btCollisionAlgorithmConstructionInfo ci_;
    bool swapped_;
    btPersistentManifold* sharedManifold_;
    int revision_ = 0;
    btCollisionAlgorithm* child_ = nullptr;
    // the compound changed after this pair began: Bullet's own algorithm from then on
    btCollisionAlgorithm* general_ = nullptr;
    btManifoldArray manifolds_;
    // the other object's world box as of its last pose (a static mesh's never changes)
    const btCollisionShape* otherShape_ = nullptr;
    btScalar otherPose_[12] = {};
    btVector3 otherMin_{0, 0, 0}, otherMax_{0, 0, 0};
    // for the tree test's estimate: the other's own box, its centre in the world, whether its
    // box in any frame is that box turned (true of meshes, boxes and hulls)
    bool otherBoxed_ = false, otherUnturned_ = false;
    btVector3 otherHalf_{0, 0, 0}, otherCenterWorld_{0, 0, 0};
    btScalar otherLocalSize_ = 0;
    void otherAabb(const btCollisionObjectWrapper* other, btVector3& mn, btVector3& mx);
    int treeEstimate(const btTransform& orgTrans, const btTransform& otherWorld, btScalar reach,
                     const btDbvtVolume& leaf) const;
};

// Same pose and shape, same box: the pose is compared to the bit.
void SingleChildCompound::otherAabb(const btCollisionObjectWrapper* other, btVector3& mn, btVector3& mx) {
    const btTransform& t = other->getWorldTransform();
    btScalar pose[12];
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) pose[r * 3 + c] = t.getBasis()[r][c];
    for (int c = 0; c < 3; ++c) pose[9 + c] = t.getOrigin()[c];
    if (other->getCollisionShape() != otherShape_ || std::memcmp(pose, otherPose_, sizeof pose) != 0) {
        const btCollisionShape* shape = other->getCollisionShape();
        shape->getAabb(t, otherMin_, otherMax_);
        otherShape_ = shape;
        std::memcpy(otherPose_, pose, sizeof pose);
        const int type = shape->getShapeType();
        otherBoxed_ = type == TRIANGLE_MESH_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE ||
                      type == CONVEX_HULL_SHAPE_PROXYTYPE;
        if (otherBoxed_) {
            btVector3 lmin, lmax;
            shape->getAabb(btTransform::getIdentity(), lmin, lmax);
            otherHalf_ = (lmax - lmin) * btScalar(0.5);
            otherLocalSize_ = btFabs(lmin.x()) + btFabs(lmin.y()) + btFabs(lmin.z()) + btFabs(lmax.x()) +
                              btFabs(lmax.y()) + btFabs(lmax.z());
            otherCenterWorld_ = t * ((lmin + lmax) * btScalar(0.5));
        }
        const btMatrix3x3& b = t.getBasis();
        otherUnturned_ = b[0][0] == 1 && b[1][1] == 1 && b[2][2] == 1 && b[0][1] == 0 && b[0][2] == 0 &&
                         b[1][0] == 0 && b[1][2] == 0 && b[2][0] == 0 && b[2][1] == 0;
    }
    mn = otherMin_;
    mx = otherMax_;
}

// The tree test estimated without Bullet's transforms: the other's box in the compound's frame
// from its cached centre and half sizes, with room for rounding. 1: the test passes for sure,
// 0: it fails for sure, -1: too close to tell.
int SingleChildCompound::treeEstimate(const btTransform& orgTrans, const btTransform& otherWorld,
                                      btScalar reach, const btDbvtVolume& leaf) const {
    if (!otherBoxed_) return -1;
    const btMatrix3x3& r = orgTrans.getBasis();
    const btVector3 d = otherCenterWorld_ - orgTrans.getOrigin();
    const btVector3& h = otherHalf_;
    btScalar c[3], e[3];
    if (otherUnturned_) {
        for (int i = 0; i < 3; ++i) {
            c[i] = r[0][i] * d.x() + r[1][i] * d.y() + r[2][i] * d.z();
            e[i] = btFabs(r[0][i]) * h.x() + btFabs(r[1][i]) * h.y() + btFabs(r[2][i]) * h.z() + reach;
        }
    } else {
        const btMatrix3x3 m = r.transposeTimes(otherWorld.getBasis());
        for (int i = 0; i < 3; ++i) {
            c[i] = r[0][i] * d.x() + r[1][i] * d.y() + r[2][i] * d.z();
            e[i] = btFabs(m[i][0]) * h.x() + btFabs(m[i][1]) * h.y() + btFabs(m[i][2]) * h.z() + reach;
        }
    }
    // Bullet's own sums run over both poses' origins and the other's centre in its own frame,
    // whatever the distance between them: the room for rounding scales with all of them
    const btVector3& o = orgTrans.getOrigin();
    const btVector3& w = otherWorld.getOrigin();
    const btScalar tol = btScalar(1e-5) * (btFabs(o.x()) + btFabs(o.y()) + btFabs(o.z()) + btFabs(w.x()) +
                                           btFabs(w.y()) + btFabs(w.z()) + otherLocalSize_ + btFabs(d.x()) +
                                           btFabs(d.y()) + btFabs(d.z()) + e[0] + e[1] + e[2]) +
                         btScalar(1e-4);
    bool sure = true;
    const btVector3& vmin = leaf.Mins();
    const btVector3& vmax = leaf.Maxs();
    for (int i = 0; i < 3; ++i) {
        const btScalar lo = c[i] - e[i], hi = c[i] + e[i];
        if (lo - tol > vmax[i] || hi + tol < vmin[i]) return 0;
        sure = sure && lo + tol <= vmax[i] && hi - tol >= vmin[i];
    }
    return sure ? 1 : -1;
}

void SingleChildCompound::processCollision(const btCollisionObjectWrapper* w0,
                                           const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
                                           btManifoldResult* out) {
    if (general_) return general_->processCollision(w0, w1, info, out);
    const btCollisionObjectWrapper* own = swapped_ ? w1 : w0;
    const btCollisionObjectWrapper* other = swapped_ ? w0 : w1;
    auto* compound = static_cast<const btCompoundShape*>(own->getCollisionShape());
    if (compound->getUpdateRevision() != revision_) {
        // Bullet drops the child algorithms and starts over with the new children
        if (child_) destroyAlgorithm(m_dispatcher, child_);
        child_ = nullptr;
        void* mem = allocateAlgorithm(m_dispatcher, sizeof(btCompoundCollisionAlgorithm));
        general_ = new (mem) btCompoundCollisionAlgorithm(ci_, w0, w1, swapped_);
        return general_->processCollision(w0, w1, info, out);
    }

    // the child's manifolds are brought up to date first
    if (child_) {
        manifolds_.resize(0);
        child_->getAllContactManifolds(manifolds_);
        for (int m = 0; m < manifolds_.size(); ++m)
            if (manifolds_[m]->getNumContacts()) {
                out->setPersistentManifold(manifolds_[m]);
                out->refreshContactPoints();
                out->setPersistentManifold(nullptr);
            }
        manifolds_.resize(0);
    }

    const btScalar reach = out->m_closestPointDistanceThreshold;
    const btVector3 extend(reach, reach, reach);
    const btCollisionShape* childShape = compound->getChildShape(0);
    const btTransform& childTrans = compound->getChildTransform(0);
    const btTransform& orgTrans = own->getWorldTransform();
    btVector3 min0, max0, min1, max1;
    otherAabb(other, min1, max1);
    // The body's box in the broadphase, made from this same pose before the pairs were, holds
    // the compound's box and so the child's: a pair only the broadphase's reach ahead brought
    // together is apart without the child's box (with room for rounding).
    bool apart = false;
    const btCollisionObject* body = own->getCollisionObject();
    if (reach == 0 && !own->m_parent && &orgTrans == &body->getWorldTransform())
        if (const btBroadphaseProxy* p = body->getBroadphaseHandle()) {
            const btScalar tol =
                btScalar(1e-3) + btScalar(1e-5) * (btFabs(p->m_aabbMin.x()) + btFabs(p->m_aabbMin.y()) +
                                                   btFabs(p->m_aabbMin.z()) + btFabs(p->m_aabbMax.x()) +
                                                   btFabs(p->m_aabbMax.y()) + btFabs(p->m_aabbMax.z()));
            const btVector3 pad(tol, tol, tol);
            apart = !TestAabbAgainstAabb2(p->m_aabbMin - pad, p->m_aabbMax + pad, min1, max1);
        }
    btTransform newChildWorldTrans;
    bool near = false, keep = false;
    if (!apart) {
        newChildWorldTrans = orgTrans * childTrans;
        childShape->getAabb(newChildWorldTrans, min0, max0);
        // the box test that decides whether the child is tested (widened by the query's reach)
        // and the one after it that decides whether the child's algorithm is kept
        near = TestAabbAgainstAabb2(min0 - extend, max0 + extend, min1, max1);
        keep = reach == 0 ? near : TestAabbAgainstAabb2(min0, max0, min1, max1);
    }

    // the compound's child tree: the other shape's box in the compound's frame against the
    // child's leaf (Bullet tests this first; both tests only read, so the cheap one goes first)
    auto inTree = [&] {
        const btDbvt* tree = compound->getDynamicAabbTree();
        if (!tree->m_root) return false;
        if (const int guess = treeEstimate(orgTrans, other->getWorldTransform(), reach, tree->m_root->volume);
            guess >= 0)
            return guess == 1;
        btVector3 lmin, lmax;
        const btTransform otherInCompoundSpace = orgTrans.inverse() * other->getWorldTransform();
        other->getCollisionShape()->getAabb(otherInCompoundSpace, lmin, lmax);
        lmin -= extend;
        lmax += extend;
        const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(lmin, lmax);
        return Intersect(tree->m_root->volume, bounds);
    };
    bool test;
    if (gCompoundChildShapePairCallback) {
        // a user filter is asked only for children that passed the tree, before the box test
        test = inTree() && gCompoundChildShapePairCallback(other->getCollisionShape(), childShape) && near;
    } else {
        test = near && inTree();
    }

    if (test) {
        ++narrowphaseCounts().singleChildPairs;
        btTransform preTransform = childTrans;
        if (own->m_preTransform) preTransform = preTransform * (*own->m_preTransform);
        btCollisionObjectWrapper childWrap(own, childShape, own->getCollisionObject(), newChildWorldTrans,
                                           preTransform, -1, 0);
        btCollisionAlgorithm* algo = nullptr;
        bool allocated = false;
        if (reach > 0) {
            algo = m_dispatcher->findAlgorithm(&childWrap, other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
            allocated = true;
        } else {
            if (!child_)
                child_ = m_dispatcher->findAlgorithm(&childWrap, other, sharedManifold_,
                                                     BT_CONTACT_POINT_ALGORITHMS);
            algo = child_;
        }
        const btCollisionObjectWrapper* saved = nullptr;
        const bool ownIs0 = out->getBody0Internal() == own->getCollisionObject();
        if (ownIs0) {
            saved = out->getBody0Wrap();
            out->setBody0Wrap(&childWrap);
            out->setShapeIdentifiersA(-1, 0);
        } else {
            saved = out->getBody1Wrap();
            out->setBody1Wrap(&childWrap);
            out->setShapeIdentifiersB(-1, 0);
        }
        algo->processCollision(&childWrap, other, info, out);
        if (out->getBody0Internal() == own->getCollisionObject())
            out->setBody0Wrap(saved);
        else
            out->setBody1Wrap(saved);
        if (allocated) destroyAlgorithm(m_dispatcher, algo);
    }

    // a child whose box left the other's loses its algorithm and manifold
    if (child_ && !keep) {
        destroyAlgorithm(m_dispatcher, child_);
        child_ = nullptr;
    }
}

// Picks the one-child algorithm where Bullet's compound would run and the compound has a single
// child in its tree; anything else goes to what the configuration gives.
struct SingleChildCompoundCreate : btCollisionAlgorithmCreateFunc {
    bool swapped;
    explicit SingleChildCompoundCreate(bool s) : swapped(s) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        const btCollisionObjectWrapper* own = swapped ? w1 : w0;
        auto* compound = static_cast<const btCompoundShape*>(own->getCollisionShape());
        if (compound->getNumChildShapes() == 1 && compound->getDynamicAabbTree()) {
            void* mem = allocateAlgorithm(ci.m_dispatcher1, sizeof(SingleChildCompound));
            return new (mem) SingleChildCompound(ci, w0, w1, swapped);
        }
        auto* d = static_cast<btCollisionDispatcher*>(ci.m_dispatcher1);
        btCollisionAlgorithmCreateFunc* f = d->getCollisionConfiguration()->getCollisionAlgorithmCreateFunc(
            w0->getCollisionShape()->getShapeType(), w1->getCollisionShape()->getShapeType());
        return f->CreateCollisionAlgorithm(ci, w0, w1);
    }
};

// ---------------------------------------------------------------- convex against a mesh

// A box around a convex shape with its margin, in the shape's own frame, that holds every
// support point Bullet's triangle test can find (hull points plus the margin along the
// direction). False for shapes it does not know.
bool marginBox(const btConvexShape* s, btVector3& center, btVector3& half) {
    btVector3 lo, hi;
    switch (s->getShapeType()) {
        case CONVEX_HULL_SHAPE_PROXYTYPE: {
            auto* h = static_cast<const btConvexHullShape*>(s);
            if (h->getNumPoints() == 0) return false;
            lo = hi = h->getScaledPoint(0);
            for (int i = 1; i < h->getNumPoints(); ++i) {
                btVector3 p = h->getScaledPoint(i);
                lo.setMin(p);
                hi.setMax(p);
            }
            break;
        }
        case BOX_SHAPE_PROXYTYPE: {
            // its support points are the corners of the box with its margin
            hi = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            lo = -hi;
            center = btVector3(0, 0, 0);
            half = hi;
            return true;
        }
        default:
            return false;
    }
    const btScalar m = s->getMargin();
    center = (lo + hi) * btScalar(0.5);
    half = (hi - lo) * btScalar(0.5) + btVector3(m, m, m);
    return true;
}

// Bullet's convex-against-mesh algorithm (the same triangle callback, manifold and calls),
// with the mesh's triangles first put to a cheap test: one that lies, with room to spare for
// rounding, wholly apart from the shape's box along its own normal by more than the contact
// distance is one Bullet's own separation test drops, so it need not be handed over. The
// triangles handed over, and their order, are the same as before less those.
class FilteredConvexConcave : public btActivatingCollisionAlgorithm {
  public:
    FilteredConvexConcave(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* w0,
                          const btCollisionObjectWrapper* w1, bool swapped)
        : btActivatingCollisionAlgorithm(ci, w0, w1),
          callback_(ci.m_dispatcher1, w0, w1, swapped),
          swapped_(swapped) {}

    void processCollision(const btCollisionObjectWrapper* w0, const btCollisionObjectWrapper* w1,
                          const btDispatcherInfo& info, btManifoldResult* out) override;

    // the discrete world this engine runs never asks for a time of impact from an algorithm
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (callback_.m_manifoldPtr) manifolds.push_back(callback_.m_manifoldPtr);
    }

  private:
    // In the mesh's frame: the shape's box (centre, axes, half sizes) and what the test allows.
    struct Filter : btTriangleCallback {
        FilteredConvexConcave* owner = nullptr;
        btVector3 center, axis[3], half;
        btScalar threshold = 0;  // Bullet's contact distance for the separation test
        btScalar radius = 0;     // the box's half diagonal, bounds the lever of a normal's error
        btScalar scale = 0;      // largest world coordinate magnitude around, for rounding
        long skipped = 0, passed = 0;
        // Bullet's callback is set up for this step at the first triangle it is handed
        bool ready = false;
        btScalar margin = 0;
        const btDispatcherInfo* info = nullptr;
        const btCollisionObjectWrapper *convexWrap = nullptr, *triWrap = nullptr;
        btManifoldResult* out = nullptr;
        void processTriangle(btVector3* t, int part, int index) override;
    };

    btConvexTriangleCallback callback_;
    bool swapped_;
    const btConvexShape* boxOf_ = nullptr;  // the shape the box below was taken from
    bool hasBox_ = false;
    btVector3 boxCenter_{0, 0, 0}, boxHalf_{0, 0, 0};
};

void FilteredConvexConcave::Filter::processTriangle(btVector3* t, int part, int index) {
    const btVector3 e1 = t[1] - t[0], e2 = t[2] - t[0];
    const btVector3 n = e1.cross(e2);
    const btScalar len = n.length();
    const btVector3 d = center - t[0];
    const btScalar s = n.dot(d);
    const btScalar r = btFabs(n.dot(axis[0])) * half.x() + btFabs(n.dot(axis[1])) * half.y() +
                       btFabs(n.dot(axis[2])) * half.z();
    // Bullet measures in world space with a normal of its own rounding. A point it turns into
    // world space is off by at most 4 units in the last place of its coordinates' sum (one for
    // each product and sum): delta bounds that with room to spare. Allow for that on every
    // point, and for the normal's tilt (its edges' error over its area) times the reach from
    // the triangle to the shape.
    const btScalar m =
        std::max({btFabs(t[0].x()), btFabs(t[0].y()), btFabs(t[0].z()), btFabs(t[1].x()), btFabs(t[1].y()),
                  btFabs(t[1].z()), btFabs(t[2].x()), btFabs(t[2].y()), btFabs(t[2].z())});
    const btScalar delta = btScalar(1e-6) * (scale + 2 * m) + btScalar(1e-6);
    const btScalar edges =
        btFabs(e1.x()) + btFabs(e1.y()) + btFabs(e1.z()) + btFabs(e2.x()) + btFabs(e2.y()) + btFabs(e2.z());
    const btScalar reach = btFabs(d.x()) + btFabs(d.y()) + btFabs(d.z()) + radius;
    const btScalar allowance =
        (threshold + btScalar(1e-4) + 8 * delta + btScalar(1e-5) * reach) * len + 4 * delta * edges * reach;
    // apart: the whole box above the triangle's plane, or the whole box below it
    if (len > 0 && (s - r > allowance || s + r < -allowance)) {
        ++skipped;
        return;
    }
    ++passed;
    btConvexTriangleCallback& inner = owner->callback_;
    if (!ready) {
        inner.setTimeStepAndCounters(margin, *info, convexWrap, triWrap, out);
        ready = true;
    }
    inner.btConvexTriangleCallback::processTriangle(t, part, index);
}

void FilteredConvexConcave::processCollision(const btCollisionObjectWrapper* w0,
                                             const btCollisionObjectWrapper* w1, const btDispatcherInfo& info,
                                             btManifoldResult* out) {
    const btCollisionObjectWrapper* convexWrap = swapped_ ? w1 : w0;
    const btCollisionObjectWrapper* triWrap = swapped_ ? w0 : w1;
    if (!triWrap->getCollisionShape()->isConcave() || !convexWrap->getCollisionShape()->isConvex()) return;
    auto* concave = static_cast<const btConcaveShape*>(triWrap->getCollisionShape());
    out->setPersistentManifold(callback_.m_manifoldPtr);

    auto* convex = static_cast<const btConvexShape*>(convexWrap->getCollisionShape());
    if (convex != boxOf_) {
        boxOf_ = convex;
        hasBox_ = marginBox(convex, boxCenter_, boxHalf_);
    }
    if (!hasBox_) {
        callback_.setTimeStepAndCounters(concave->getMargin(), info, convexWrap, triWrap, out);
        callback_.m_manifoldPtr->setBodies(convexWrap->getCollisionObject(), triWrap->getCollisionObject());
        concave->processAllTriangles(&callback_, callback_.getAabbMin(), callback_.getAabbMax());
        out->refreshContactPoints();
        callback_.clearWrapperData();
        return;
    }

    Filter f;
    f.owner = this;
    f.margin = concave->getMargin();
    f.info = &info;
    f.convexWrap = convexWrap;
    f.triWrap = triWrap;
    f.out = out;
    const btTransform& tw = triWrap->getWorldTransform();
    const btTransform& cw = convexWrap->getWorldTransform();
    // only the tests here read this pose, all with room for rounding: a mesh that is not turned
    // (a track's) needs no product
    const btMatrix3x3& tb = tw.getBasis();
    const bool unturned = tb[0][0] == 1 && tb[1][1] == 1 && tb[2][2] == 1 && tb[0][1] == 0 && tb[0][2] == 0 &&
                          tb[1][0] == 0 && tb[1][2] == 0 && tb[2][0] == 0 && tb[2][1] == 0;
    const btTransform convexInMesh =
        unturned ? btTransform(cw.getBasis(), cw.getOrigin() - tw.getOrigin()) : tw.inverse() * cw;
    f.center = convexInMesh * boxCenter_;
    const btMatrix3x3& b = convexInMesh.getBasis();
    for (int i = 0; i < 3; ++i) f.axis[i] = b.getColumn(i);
    f.half = boxHalf_;
    f.threshold =
        callback_.m_manifoldPtr->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold;
    f.radius = btFabs(boxHalf_.x()) + btFabs(boxHalf_.y()) + btFabs(boxHalf_.z());
    const btVector3& o0 = tw.getOrigin();
    const btVector3& o1 = cw.getOrigin();
    f.scale = btFabs(o0.x()) + btFabs(o0.y()) + btFabs(o0.z()) + btFabs(o1.x()) + btFabs(o1.y()) +
              btFabs(o1.z()) + btFabs(f.center.x()) + btFabs(f.center.y()) + btFabs(f.center.z()) + f.radius;
    // The triangles are asked for with a box a little larger than Bullet's own (the shape's box
    // with its margin twice, as Bullet's box has it, and the mesh's margin): the mesh hands over
    // more triangles, in the same order, and the extra ones fail Bullet's own box test.
    const btScalar m = convex->getMargin();
    const btVector3 grow = boxHalf_ + btVector3(m, m, m);
    btVector3 extent(btFabs(b[0][0]) * grow.x() + btFabs(b[0][1]) * grow.y() + btFabs(b[0][2]) * grow.z(),
                     btFabs(b[1][0]) * grow.x() + btFabs(b[1][1]) * grow.y() + btFabs(b[1][2]) * grow.z(),
                     btFabs(b[2][0]) * grow.x() + btFabs(b[2][1]) * grow.y() + btFabs(b[2][2]) * grow.z());
    const btScalar pad = f.margin + out->m_closestPointDistanceThreshold + btScalar(1e-3) +
                         btScalar(1e-5) * (btFabs(f.center.x()) + btFabs(f.center.y()) +
                                           btFabs(f.center.z()) + extent.x() + extent.y() + extent.z());
    extent += btVector3(pad, pad, pad);
    callback_.m_manifoldPtr->setBodies(convexWrap->getCollisionObject(), triWrap->getCollisionObject());
    concave->processAllTriangles(&f, f.center - extent, f.center + extent);
    narrowphaseCounts().trianglesSkipped += f.skipped;
    narrowphaseCounts().trianglesPassed += f.passed;
    out->refreshContactPoints();
    callback_.clearWrapperData();
}

template <bool Swapped>
struct FilteredConvexConcaveCreate : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* w0,
                                                   const btCollisionObjectWrapper* w1) override {
        void* mem = allocateAlgorithm(ci.m_dispatcher1, sizeof(FilteredConvexConcave));
        return new (mem) FilteredConvexConcave(ci, w0, w1, Swapped);
    }
};

}  // namespace

void installNarrowphase(btCollisionDispatcher& d) {
    static SingleChildCompoundCreate compound(false), swappedCompound(true);
    static FilteredConvexConcaveCreate<false> convexMesh;
    static FilteredConvexConcaveCreate<true> meshConvex;
    // only where the configuration would run its own compound or convex-mesh algorithm
    btCollisionConfiguration* c = d.getCollisionConfiguration();
    auto* compoundOwn = c->getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    auto* compoundSwapped = c->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    auto* convexConcave =
        c->getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE);
    auto* concaveConvex =
        c->getCollisionAlgorithmCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    for (int i = 0; i < MAX_BROADPHASE_COLLISION_TYPES; ++i) {
        if (c->getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, i) == compoundOwn)
            d.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, i, &compound);
        if (c->getCollisionAlgorithmCreateFunc(i, COMPOUND_SHAPE_PROXYTYPE) == compoundSwapped)
            d.registerCollisionCreateFunc(i, COMPOUND_SHAPE_PROXYTYPE, &swappedCompound);
        if (c->getCollisionAlgorithmCreateFunc(i, TRIANGLE_MESH_SHAPE_PROXYTYPE) == convexConcave)
            d.registerCollisionCreateFunc(i, TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexMesh);
        if (c->getCollisionAlgorithmCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, i) == concaveConvex)
            d.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, i, &meshConvex);
    }
}

}  // namespace engine::physics_detail
