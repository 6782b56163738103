#pragma once
#include <memory>

namespace engine {

// Liveness token shared by an object and the weak references to it.
struct LifeToken {
    bool alive = true;
};

// A reference that reads as null once its object is gone (destroyed objects compare null).
template <class T>
class WeakRef {
  public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}
    WeakRef(T* p) : ptr_(p) {
        if (p) token_ = p->lifeToken();
    }
    T* get() const { return token_ && token_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace engine
