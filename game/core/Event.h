#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace game {

// One event slot of the static hubs. Listeners are (object, member function) pairs, identified by
// both, so the same pair can be removed again; a free function or an owner-tagged callback works
// too. The list is immutable: add and remove swap in a new one, so a raise always runs over the
// list that was current when it began, whatever its listeners add or remove meanwhile.
template <class... Args>
class Event {
  public:
    // Who a listener is: its object and its function, compared by value.
    struct Identity {
        const void* object = nullptr;
        const std::type_info* type = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> fn{};

        bool operator==(const Identity& o) const {
            bool sameType = type == o.type || (type && o.type && *type == *o.type);
            return object == o.object && sameType && fn == o.fn;
        }
    };

    template <class T, class C, class R, class... P>
    requires std::is_base_of_v<C, T> && std::is_invocable_v<R (C::*)(P...), C*, Args&...>
    void add(T* object, R (C::*fn)(P...)) {
        C* target = object;
        insert(identity(target, fn), bind(object, [target, fn](Args&... a) { (target->*fn)(a...); }));
    }
    template <class T, class C, class R, class... P>
    requires std::is_base_of_v<C, T> && std::is_invocable_v<R (C::*)(P...) const, const C*, Args&...>
    void add(const T* object, R (C::*fn)(P...) const) {
        const C* target = object;
        insert(identity(target, fn), bind(object, [target, fn](Args&... a) { (target->*fn)(a...); }));
    }
    template <class R, class... P>
    requires std::is_invocable_v<R (*)(P...), Args&...>
    void add(R (*fn)(P...)) {
        insert(identity(static_cast<const void*>(nullptr), fn), [fn](Args&... a) { fn(a...); });
    }
    // A callback tagged with its owner; remove(owner) takes the owner's most recent one out.
    void add(const void* owner, std::function<void(Args...)> callback) {
        Identity id;
        id.object = owner;
        insert(id, [cb = std::move(callback)](Args&... a) { cb(a...); });
    }

    // Removes the most recently added copy of exactly this listener; nothing when absent.
    template <class T, class C, class R, class... P>
    requires std::is_base_of_v<C, T>
    void remove(T* object, R (C::*fn)(P...)) { erase(identity(static_cast<C*>(object), fn)); }
    template <class T, class C, class R, class... P>
    requires std::is_base_of_v<C, T>
    void remove(const T* object, R (C::*fn)(P...) const) {
        erase(identity(static_cast<const C*>(object), fn));
    }
    template <class R, class... P>
    void remove(R (*fn)(P...)) {
        erase(identity(static_cast<const void*>(nullptr), fn));
    }
    void remove(const void* owner) {
        Identity id;
        id.object = owner;
        erase(id);
    }

    template <class T, class C, class R, class... P>
    bool contains(T* object, R (C::*fn)(P...)) const {
        return indexOf(identity(static_cast<C*>(object), fn)) >= 0;
    }

    // Calls every listener of the current list, in the order they were added. Each listener gets
    // its own copy of the arguments: one that changes its argument changes nothing for the next
    // (objects passed by reference are shared, read-only).
    void raise(Args... args) const {
        auto snapshot = listeners_;
        if (!snapshot) return;
        for (const auto& l : *snapshot) {
            std::tuple<Args...> own(args...);
            std::apply([&l](auto&... a) { l.call(a...); }, own);
        }
    }

    std::size_t size() const { return listeners_ ? listeners_->size() : 0; }
    bool empty() const { return size() == 0; }
    // Drops every listener; only the test reset does this.
    void clear() { listeners_.reset(); }

  private:
    struct Listener {
        Identity id;
        std::function<void(Args&...)> call;
    };
    using List = std::vector<Listener>;

    template <class O, class F>
    static Identity identity(O* object, F fn) {
        static_assert(sizeof(F) <= sizeof(Identity::fn), "member function pointer larger than expected");
        Identity id;
        id.object = static_cast<const void*>(object);
        id.type = &typeid(F);
        std::memcpy(id.fn.data(), &fn, sizeof(F));
        return id;
    }

    // Components and objects unsubscribe when disabled; should one be freed without doing so, its
    // listener is skipped instead of calling into freed memory.
    template <class T, class F>
    static std::function<void(Args&...)> bind(const T* object, F call) {
        if constexpr (requires { object->lifeToken(); }) {
            return [life = object->lifeToken(), call](Args&... a) {
                if (life && life->alive) call(a...);
            };
        } else {
            return call;
        }
    }

    void insert(const Identity& id, std::function<void(Args&...)> call) {
        auto next = listeners_ ? std::make_shared<List>(*listeners_) : std::make_shared<List>();
        next->push_back({id, std::move(call)});
        listeners_ = std::move(next);
    }

    int indexOf(const Identity& id) const {
        if (!listeners_) return -1;
        for (int i = static_cast<int>(listeners_->size()) - 1; i >= 0; --i)
            if ((*listeners_)[static_cast<std::size_t>(i)].id == id) return i;
        return -1;
    }

    void erase(const Identity& id) {
        int i = indexOf(id);
        if (i < 0) return;
        auto next = std::make_shared<List>(*listeners_);
        next->erase(next->begin() + i);
        listeners_ = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
    }

    std::shared_ptr<const List> listeners_;
};

}  // namespace game
