#include "engine/physics/backend/GridMeshShape.h"

#include "engine/physics/backend/PhysicsRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_detail {

namespace {
// a query touching more columns than this walks the tree (long rays, big boxes)
constexpr int MaxColumnsPerQuery = 64;
constexpr int MaxColumnsPerSide = 512;

// A column lists the triangles whose plan comes within this of it. A ray only hits a triangle
// it passes (within Bullet's edge tolerance, a fraction of a millimetre on our meshes), and a
// contact needs the triangle within the contact distance (a few centimetres) of the body's
// box: a triangle further away than this from every column a query touches could only ever be
// handed to the callback to find nothing.
constexpr float Reach = 0.1f;

// The triangle's plan (x, z) within Reach of the square column [x, x + size] x [z, z + size].
bool nearColumn(const btVector3* v, float x, float z, float size) {
    const float lo[2] = {x - Reach, z - Reach}, hi[2] = {x + size + Reach, z + size + Reach};
    const float px[3] = {v[0].x(), v[1].x(), v[2].x()}, pz[3] = {v[0].z(), v[1].z(), v[2].z()};
    // the boxes first
    if (std::max({px[0], px[1], px[2]}) < lo[0] || std::min({px[0], px[1], px[2]}) > hi[0]) return false;
    if (std::max({pz[0], pz[1], pz[2]}) < lo[1] || std::min({pz[0], pz[1], pz[2]}) > hi[1]) return false;
    const float area = (px[1] - px[0]) * (pz[2] - pz[0]) - (pz[1] - pz[0]) * (px[2] - px[0]);
    float longest = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        longest = std::max(longest, std::abs(px[j] - px[i]) + std::abs(pz[j] - pz[i]));
    }
    // on edge in plan (a wall): the boxes are all there is to go by
    if (std::abs(area) <= 1e-4f * longest * longest) return true;
    const float sign = area > 0 ? 1.0f : -1.0f;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        // inward normal of edge i -> j; the column is out when all its corners lie beyond it
        const float nx = -(pz[j] - pz[i]) * sign, nz = (px[j] - px[i]) * sign;
        const float cx = nx > 0 ? hi[0] : lo[0], cz = nz > 0 ? hi[1] : lo[1];  // the most inward corner
        if (nx * (cx - px[i]) + nz * (cz - pz[i]) < 0) return false;
    }
    return true;
}
}  // namespace

void GridMeshShape::build() const {
    bvh_ = const_cast<GridMeshShape*>(this)->getOptimizedBvh();
    if (!bvh_ || !const_cast<btOptimizedBvh*>(bvh_)->isQuantized()) return;
    auto& nodes = const_cast<btOptimizedBvh*>(bvh_)->getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    // the walk runs through the nodes in array order, skipping subtrees that miss: the leaves
    // in array order are the order it meets them; the root's escape index spans the tree
    const int end = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    const btStridingMeshInterface* mesh = getMeshInterface();
    const btVector3 scale = mesh->getScaling();
    leaves_.reserve(static_cast<std::size_t>(end / 2 + 1));
    for (int i = 0; i < end && i < nodes.size(); ++i) {
        const btQuantizedBvhNode& n = nodes[i];
        if (!n.isLeafNode()) continue;
        Leaf l;
        std::copy(n.m_quantizedAabbMin, n.m_quantizedAabbMin + 3, l.qmin);
        std::copy(n.m_quantizedAabbMax, n.m_quantizedAabbMax + 3, l.qmax);
        l.bounds[0] = bvh_->unQuantize(l.qmin);
        l.bounds[1] = bvh_->unQuantize(l.qmax);
        l.part = n.getPartId();
        l.index = n.getTriangleIndex();
        const unsigned char *vertices = nullptr, *indices = nullptr;
        int count = 0, stride = 0, indexStride = 0, faces = 0;
        PHY_ScalarType type, indexType;
        mesh->getLockedReadOnlyVertexIndexBase(&vertices, count, type, stride, &indices, indexStride, faces,
                                               indexType, l.part);
        const bool plain = type == PHY_FLOAT && indexType == PHY_INTEGER && l.index < faces;
        if (plain) {
            // the corners as the tree's own callback reads them
            const int* corner = reinterpret_cast<const int*>(indices + l.index * indexStride);
            for (int j = 2; j >= 0; --j) {
                const float* p = reinterpret_cast<const float*>(vertices + corner[j] * stride);
                l.v[j] = btVector3(p[0] * scale.getX(), p[1] * scale.getY(), p[2] * scale.getZ());
            }
        }
        mesh->unLockReadOnlyVertexBase(l.part);
        if (!plain) {
            leaves_.clear();
            return;
        }
        leaves_.push_back(l);
    }
    if (leaves_.empty()) return;
    // the ray test takes a point in a triangle's plane up to 1e-4 of the triangle's height beyond
    // each edge, which near a corner is up to 1e-4 of the two edges there together: within 2e-4
    // of the longest edge, and along an axis only as far as the plane lets it go
    hitReach_.setValue(0, 0, 0);
    for (const Leaf& l : leaves_) {
        float longest = 0;
        for (int j = 0; j < 3; ++j) longest = std::max(longest, (l.v[(j + 1) % 3] - l.v[j]).length());
        const btVector3 n = (l.v[1] - l.v[0]).cross(l.v[2] - l.v[0]);
        const float n2 = n.length2();
        for (int k = 0; k < 3; ++k) {
            const float along = n2 > 0 ? std::sqrt(std::max(0.0f, 1.0f - n[k] * n[k] / n2)) : 1.0f;
            hitReach_[k] = std::max(hitReach_[k], 2.5e-4f * longest * std::min(1.0f, along + 1e-3f));
        }
    }

    float x1 = -BT_LARGE_FLOAT, z1 = -BT_LARGE_FLOAT;
    x0_ = z0_ = BT_LARGE_FLOAT;
    for (const Leaf& l : leaves_) {
        const btVector3 &a = l.bounds[0], &b = l.bounds[1];
        x0_ = std::min(x0_, a.x());
        z0_ = std::min(z0_, a.z());
        x1 = std::max(x1, b.x());
        z1 = std::max(z1, b.z());
    }
    // a query box is quantized before the test: it may reach a leaf up to two steps away
    const unsigned short zero[3] = {0, 0, 0}, one[3] = {1, 1, 1};
    const btVector3 step = bvh_->unQuantize(one) - bvh_->unQuantize(zero);
    pad_ = 3.0f * std::max(step.x(), step.z()) + 1e-4f;
    const float w = std::max(x1 - x0_, 1e-3f), d = std::max(z1 - z0_, 1e-3f);
    cell_ = std::max(0.75f, 0.5f * std::sqrt(w * d / static_cast<float>(leaves_.size())));
    cell_ = std::max({cell_, w / MaxColumnsPerSide, d / MaxColumnsPerSide});
    nx_ = std::max(1, static_cast<int>(std::ceil(w / cell_)));
    nz_ = std::max(1, static_cast<int>(std::ceil(d / cell_)));
    inv_ = 1.0f / cell_;
    xEnd_ = x0_ + cell_ * nx_;
    zEnd_ = z0_ + cell_ * nz_;

    auto range = [&](float lo, float hi, float origin, int n, int& i0, int& i1) {
        i0 = std::clamp(static_cast<int>(std::floor((lo - origin) / cell_)), 0, n - 1);
        i1 = std::clamp(static_cast<int>(std::floor((hi - origin) / cell_)), 0, n - 1);
    };
    cellStart_.assign(static_cast<std::size_t>(nx_ * nz_ + 1), 0);
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<int> fill;
        if (pass == 1) {
            for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
            cellLeaves_.assign(static_cast<std::size_t>(cellStart_.back()), 0);
            fill.assign(cellStart_.begin(), cellStart_.end() - 1);
        }
        for (int r = 0; r < static_cast<int>(leaves_.size()); ++r) {
            const Leaf& l = leaves_[static_cast<std::size_t>(r)];
            const btVector3 &a = l.bounds[0], &b = l.bounds[1];
            int ix0, ix1, iz0, iz1;
            range(a.x() - Reach, b.x() + Reach, x0_, nx_, ix0, ix1);
            range(a.z() - Reach, b.z() + Reach, z0_, nz_, iz0, iz1);
            for (int iz = iz0; iz <= iz1; ++iz)
                for (int ix = ix0; ix <= ix1; ++ix) {
                    if (!nearColumn(l.v, x0_ + ix * cell_, z0_ + iz * cell_, cell_)) continue;
                    const int c = iz * nx_ + ix;
                    if (pass == 0)
                        ++cellStart_[c + 1];
                    else
                        cellLeaves_[static_cast<std::size_t>(fill[c]++)] = r;  // rising: walk order
                }
        }
    }
    stamp_.assign(leaves_.size(), 0);
    usable_ = true;
}

bool GridMeshShape::gather(const btVector3& mn, const btVector3& mx, const int*& begin,
                           const int*& end) const {
    begin = end = nullptr;
    const float lx = mn.x() - pad_, hx = mx.x() + pad_, lz = mn.z() - pad_, hz = mx.z() + pad_;
    if (hx < x0_ || hz < z0_ || lx > xEnd_ || lz > zEnd_) return true;  // beside it
    // clamped to the edge columns first, then floored by truncation (std::floor is a library
    // call here); not a number ends in the first column
    auto column = [this](float v, float origin, float last) {
        float f = (v - origin) * inv_;
        f = f > 0.0f ? f : 0.0f;
        return static_cast<int>(f < last ? f : last);
    };
    const float lastX = static_cast<float>(nx_ - 1), lastZ = static_cast<float>(nz_ - 1);
    const int ix0 = column(lx, x0_, lastX), ix1 = column(hx, x0_, lastX);
    const int iz0 = column(lz, z0_, lastZ), iz1 = column(hz, z0_, lastZ);
    if ((ix1 - ix0 + 1) * (iz1 - iz0 + 1) > MaxColumnsPerQuery) return false;
    if (ix0 == ix1 && iz0 == iz1) {  // a ray straight down, most of the time
        const int c = iz0 * nx_ + ix0;
        begin = cellLeaves_.data() + cellStart_[c];
        end = cellLeaves_.data() + cellStart_[c + 1];
        return true;
    }
    found_.clear();
    // each column's list is in walk order: a few lists merge as they stand
    constexpr int MaxMerged = 8;
    const int *head[MaxMerged], *tail[MaxMerged];
    int lists = 0;
    for (int iz = iz0; iz <= iz1 && lists <= MaxMerged; ++iz)
        for (int ix = ix0; ix <= ix1; ++ix) {
            const int c = iz * nx_ + ix;
            if (cellStart_[c] == cellStart_[c + 1]) continue;
            if (lists == MaxMerged) {
                ++lists;
                break;
            }
            head[lists] = cellLeaves_.data() + cellStart_[c];
            tail[lists++] = cellLeaves_.data() + cellStart_[c + 1];
        }
    if (lists <= 1) {
        begin = lists ? head[0] : nullptr;
        end = lists ? tail[0] : nullptr;
        return true;
    }
    if (lists <= MaxMerged) {
        while (lists > 0) {
            int next = *head[0];
            for (int k = 1; k < lists; ++k) next = std::min(next, *head[k]);
            found_.push_back(next);
            for (int k = 0; k < lists; ++k)
                if (*head[k] == next && ++head[k] == tail[k]) {
                    head[k] = head[--lists];
                    tail[k] = tail[lists];
                    --k;
                }
        }
    } else {
        if (++query_ == 0) {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            query_ = 1;
        }
        for (int iz = iz0; iz <= iz1; ++iz)
            for (int ix = ix0; ix <= ix1; ++ix) {
                const int c = iz * nx_ + ix;
                for (int k = cellStart_[c]; k < cellStart_[c + 1]; ++k) {
                    const int r = cellLeaves_[static_cast<std::size_t>(k)];
                    if (stamp_[static_cast<std::size_t>(r)] == query_) continue;
                    stamp_[static_cast<std::size_t>(r)] = query_;
                    found_.push_back(r);
                }
            }
        std::sort(found_.begin(), found_.end());
    }
    begin = found_.data();
    end = begin + found_.size();
    return true;
}

void GridMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                        const btVector3& aabbMax) const {
    const int *begin, *end;
    if (!usable_ || depth_ > 0 || treeQueries || !gather(aabbMin, aabbMax, begin, end)) {
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    if (begin == end) return;
    // the tree's leaf test: the quantized boxes overlap
    unsigned short qmin[3], qmax[3];
    bvh_->quantizeWithClamp(qmin, aabbMin, 0);
    bvh_->quantizeWithClamp(qmax, aabbMax, 1);
    ++depth_;
    for (const int* r = begin; r != end; ++r) {
        const Leaf& l = leaves_[static_cast<std::size_t>(*r)];
        if (!overlaps(l, qmin, qmax)) continue;
        btVector3 t[3] = {l.v[0], l.v[1], l.v[2]};
        callback->processTriangle(t, l.part, l.index);
    }
    --depth_;
}

bool GridMeshShape::rayLeaves(const btVector3& from, const btVector3& to, const int*& begin,
                              const int*& end) const {
    btVector3 mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    return usable_ && depth_ == 0 && !treeQueries && gather(mn, mx, begin, end);
}

void GridMeshShape::raycast(btTriangleCallback* callback, const btVector3& from, const btVector3& to) {
    const int *begin, *end;
    if (!rayLeaves(from, to, begin, end)) {
        performRaycast(callback, from, to);
        return;
    }
    raycastLeaves(callback, from, to, begin, end);
}

void GridMeshShape::raycastLeaves(btTriangleCallback* callback, const btVector3& from, const btVector3& to,
                                  const int* begin, const int* end) {
    if (begin == end) return;
    btVector3 mn = from, mx = from;
    mn.setMin(to);
    mx.setMax(to);
    // the tree's leaf test for a ray: the quantized boxes overlap, then the ray meets the box
    unsigned short qmin[3], qmax[3];
    bvh_->quantizeWithClamp(qmin, mn, 0);
    bvh_->quantizeWithClamp(qmax, mx, 1);
    btVector3 dir = to - from;
    dir.safeNormalize();
    const btScalar lambdaMax = dir.dot(to - from);
    for (int i = 0; i < 3; ++i)
        dir[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
    const unsigned sign[3] = {dir[0] < 0, dir[1] < 0, dir[2] < 0};
    ++depth_;
    for (const int* r = begin; r != end; ++r) {
        const Leaf& l = leaves_[static_cast<std::size_t>(*r)];
        if (!overlaps(l, qmin, qmax)) continue;
        btScalar param = 1;
        if (!btRayAabb2(from, dir, sign, l.bounds, param, 0, lambdaMax)) continue;
        btVector3 t[3] = {l.v[0], l.v[1], l.v[2]};
        callback->processTriangle(t, l.part, l.index);
    }
    --depth_;
}

}  // namespace engine::physics_detail
