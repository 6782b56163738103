#pragma once
#include <unordered_set>
#include <vector>

namespace engine {

class Transform;

// Hears which of the watched transforms changed (themselves or an ancestor), so a backend that
// mirrors many objects which hardly ever move (static colliders) looks at the few that did instead
// of comparing every object's version each step. A destroyed transform leaves the watch by itself.
class TransformWatch {
  public:
    TransformWatch() = default;
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    ~TransformWatch();

    void watch(Transform& t);
    void unwatch(Transform& t);
    bool watching(const Transform& t) const { return watched_.count(const_cast<Transform*>(&t)) > 0; }
    // Watched transforms changed since the last call, each once, in the order they first changed.
    std::vector<Transform*> takeMoved();
    bool anyMoved() const { return !moved_.empty(); }

  private:
    friend class Transform;
    void forget(Transform* t);  // t is being destroyed

    std::unordered_set<Transform*> watched_;
    std::vector<Transform*> moved_;
};

}  // namespace engine
