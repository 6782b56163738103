#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class TransformWatch;

enum class Space { Self, World };

// Position, rotation and scale of a GameObject within its parent; every object has exactly one.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform();

    GameObject& gameObject() const { return *owner_; }

    // Hierarchy
    Transform* parent() const { return parent_; }
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    Transform* root();
    // Path of child names separated by '/', inactive children included.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform* ancestor) const;

    // Local
    const vec3& localPosition() const { return localPosition_; }
    const quat& localRotation() const { return localRotation_; }
    const vec3& localScale() const { return localScale_; }
    void setLocalPosition(const vec3& p);
    void setLocalRotation(const quat& r);
    void setLocalScale(const vec3& s);
    vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(const vec3& e) { setLocalRotation(math::euler(e)); }

    // World
    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    void setPosition(const vec3& p);
    void setRotation(const quat& r);
    void setPositionAndRotation(const vec3& p, const quat& r);
    vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const vec3& e) { setRotation(math::euler(e)); }

    vec3 forward() const { return rotation() * math::forward; }
    vec3 right() const { return rotation() * math::right; }
    vec3 up() const { return rotation() * math::up; }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    vec3 transformPoint(const vec3& p) const { return vec3(localToWorldMatrix() * vec4(p, 1)); }
    vec3 transformDirection(const vec3& d) const { return rotation() * d; }
    vec3 inverseTransformPoint(const vec3& p) const { return vec3(worldToLocalMatrix() * vec4(p, 1)); }
    vec3 inverseTransformDirection(const vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const vec3& d, Space space = Space::Self);
    void rotate(const vec3& eulerDeg, Space space = Space::Self);
    void rotate(const vec3& axis, float angleDeg, Space space = Space::Self);
    void lookAt(const vec3& target, const vec3& worldUp = math::up);

    // Bumped on every change of this transform or an ancestor; lets backends skip unchanged objects.
    unsigned version() const { return static_cast<unsigned>(stamp()); }

  private:
    friend class GameObject;
    friend class Runtime;
    friend class Scene;
    friend class TransformWatch;
    // Own changes plus the parent's stamp: it moves whenever this transform or an ancestor
    // changes, so a change costs O(1) instead of a walk down every child (a car's body moves
    // its whole tree each step), and cached world values compare stamps instead.
    std::uint64_t stamp() const {
        std::uint64_t s = changes_;
        for (const Transform* t = parent_; t; t = t->parent_) s += t->changes_;
        return s;
    }
    void markDirty();
    void tellWatchers();
    void detach();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    std::uint64_t changes_ = 0;
    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    mutable glm::mat4 local_{1};
    mutable bool localDirty_ = true;
    mutable glm::mat4 world_{1};
    mutable std::uint64_t worldStamp_ = kNever;
    mutable quat worldRotation_{1, 0, 0, 0};
    mutable std::uint64_t rotationStamp_ = kNever;
    bool watchedBelow_ = false;  // this transform or one below may have watchers (never cleared)
    // who hears of this transform's changes (usually nobody); queued: already in that watch's list
    struct Watcher {
        TransformWatch* watch;
        bool queued;
    };
    std::vector<Watcher> watchers_;
};

}  // namespace engine
