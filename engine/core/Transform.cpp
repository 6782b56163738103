/*
 * Keeps the object tree and each object's local pose, and works out world values only when they
 * are read. Setters write the local fields and call markDirty, which raises this transform's
 * change count. A cached world read sums the counts up the parent chain and rebuilds only when
 * that sum differs from the one stored with the cache. Changes that watchers should hear of are
 * also queued with their TransformWatch.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/TransformWatch.h"

namespace engine {

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

namespace {
void checkNoWalk() {
    ENGINE_CHECK(detail::treeWalks() == 0,
                 "the object tree changed while GameObject::visit walked it (collect the objects first)");
}
}  // namespace

void Transform::detach() {
    if (!parent_) return;
    checkNoWalk();
    std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->isChildOf(this))) return;  // no cycles
    checkNoWalk();
    // The world pose must be read before detach(), while the old parent chain still defines it.
    vec3 wp = position();
    quat wr = rotation();
    vec3 ws = lossyScale();
    // With a stamp of 12 here and a new parent at 5, changes_ becomes 7 and markDirty() lifts the
    // sum to 13. A parent at 20 makes the unsigned difference wrap, and adding the parent's 20
    // wraps it back.
    const std::uint64_t before = stamp();
    detach();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);
    // the stamp goes on from where it was under the old parent, so it never repeats a value
    // someone may hold
    changes_ = before - (parent ? parent->stamp() : 0);
    // tellWatchers descends only through flagged transforms, so the new ancestors need the flag
    // too. The climb stops at the first one that has it, relying on those above being flagged
    // already.
    if (watchedBelow_)
        for (Transform* t = parent; t && !t->watchedBelow_; t = t->parent_) t->watchedBelow_ = true;
    if (worldPositionStays) {
        if (parent) {
            localPosition_ = parent->inverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(parent->rotation()) * wr);
            // Scale is undone axis by axis: a world scale of 6 under a parent scale of 2 gives 3.
            // Where the parent's axis is 0 the world value is kept, avoiding a division by zero.
            vec3 ps = parent->lossyScale();
            localScale_ = vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Needed even when the local values were kept, since a new parent changes the world pose.
    markDirty();
    GameObject& go = *owner_;
    // a child lives in its parent's scene
    if (parent && parent->owner_->scene_ != go.scene_)
        Runtime::get().moveToScene(go, *parent->owner_->scene_);
    // An object without a parent counts as having an active one.
    go.updateActiveInHierarchy(parent ? parent->owner_->activeInHierarchy_ : true);
}

int Transform::siblingIndex() const {
    // Roots are in no child list, so their index is their place among the roots in the scene's
    // object list.
    if (!parent_) {
        const auto& objs = owner_->scene_->objects();
        int i = 0;
        for (auto& o : objs) {
            if (o->transform_.parent_) continue;
            if (o.get() == owner_) return i;
            ++i;
        }
        return 0;
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    checkNoWalk();
    auto& v = parent_->children_;
    std::erase(v, this);
    // Clamped after the removal, so with three children the highest index is 2. setAsLastSibling
    // relies on this to pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
}
void Transform::setAsLastSibling() {
    setSiblingIndex(1 << 30);
}
void Transform::setAsFirstSibling() {
    setSiblingIndex(0);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = slash == std::string_view::npos ? path : path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" finds the same as "a/b", and an empty path returns
        // this transform. Among children of equal name the first one wins, with no return to try
        // the others.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform* ancestor) const {
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform::~Transform() {
    // Watches keep raw pointers to this transform and must drop them before it is freed.
    for (auto& w : watchers_) w.watch->forget(this);
}

void Transform::markDirty() {
    ++changes_;
    // Only this transform's local matrix is stale; descendants notice through their stamps.
    localDirty_ = true;
    if (watchedBelow_) tellWatchers();
}

void Transform::tellWatchers() {
    // The queued flag keeps a transform that moves repeatedly from being listed twice in one
    // watch.
    for (auto& w : watchers_)
        if (!w.queued) {
            w.queued = true;
            w.watch->moved_.push_back(this);
        }
    for (Transform* c : children_)
        if (c->watchedBelow_) c->tellWatchers();
}

void Transform::setLocalPosition(const vec3& p) {
    localPosition_ = p;
    markDirty();
}
void Transform::setLocalRotation(const quat& r) {
    localRotation_ = glm::normalize(r);
    markDirty();
}
void Transform::setLocalScale(const vec3& s) {
    localScale_ = s;
    markDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    const std::uint64_t now = stamp();
    if (worldStamp_ != now) {
        // When only an ancestor moved, local_ is still valid and just the product with the parent
        // is redone. The order of factors scales a point first, then rotates it, then moves it.
        if (localDirty_) {
            local_ = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(glm::mat4(1), localScale_);
            localDirty_ = false;
        }
        world_ = parent_ ? parent_->localToWorldMatrix() * local_ : local_;
        worldStamp_ = now;
    }
    return world_;
}

vec3 Transform::position() const {
    return vec3(localToWorldMatrix()[3]);
}
quat Transform::rotation() const {
    // A root's world rotation is its local one, so it needs no cache.
    if (!parent_) return localRotation_;
    const std::uint64_t now = stamp();
    if (rotationStamp_ != now) {
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        rotationStamp_ = now;
    }
    return worldRotation_;
}
vec3 Transform::lossyScale() const {
    vec3 s = localScale_;
    // Multiplies the scales per axis and ignores the rotations between levels, so it is exact only
    // where those don't mix unequal axes.
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::setPosition(const vec3& p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markDirty();
}
void Transform::setRotation(const quat& r) {
    // World rotation is parent times local, so the parent's inverse goes on the left to get the
    // local part.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
    markDirty();
}
void Transform::setPositionAndRotation(const vec3& p, const quat& r) {
    // as setPosition then setRotation, with one pass down the children (every body, every step)
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * r) : glm::normalize(r);
    markDirty();
}

void Transform::translate(const vec3& d, Space space) {
    // A Self offset is turned by the world rotation but not scaled, so its length stays in world
    // units.
    setPosition(position() + (space == Space::Self ? rotation() * d : d));
}
void Transform::rotate(const vec3& eulerDeg, Space space) {
    quat q = math::euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}
void Transform::rotate(const vec3& axis, float angleDeg, Space space) {
    // The axis may have any length but zero, as it is normalized here.
    quat q = glm::angleAxis(angleDeg * math::Deg2Rad, glm::normalize(axis));
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}
void Transform::lookAt(const vec3& target, const vec3& worldUp) {
    vec3 d = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (glm::dot(d, d) < 1e-12f) return;
    setRotation(math::lookRotation(d, worldUp));
}

}  // namespace engine
