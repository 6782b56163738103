/*
 * Calls a list of callbacks held as an immutable vector behind a shared pointer. Subscribing and
 * unsubscribing copy the vector, change the copy and swap it in, so a running raise keeps the list
 * it began with. A Subscription refers to the state weakly, so it may outlive its signal and then
 * has nothing to remove.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A list of callbacks with RAII subscriptions. A raise works on a snapshot, so callbacks may
// subscribe or unsubscribe while it runs.
template <class... Args>
class Signal {
    struct Slot {
        std::uint64_t id;
        std::function<void(Args...)> fn;
    };
    struct State {
        std::shared_ptr<const std::vector<Slot>> slots = std::make_shared<const std::vector<Slot>>();
        // Ids start at 1 because 0 marks an empty Subscription.
        std::uint64_t next = 1;
    };

  public:
    class Subscription {
      public:
        Subscription() = default;
        Subscription(std::weak_ptr<State> s, std::uint64_t id) : state_(std::move(s)), id_(id) {}
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        Subscription(Subscription&& o) noexcept : state_(std::move(o.state_)), id_(o.id_) { o.id_ = 0; }
        Subscription& operator=(Subscription&& o) noexcept {
            if (this != &o) {
                // Without this the callback held so far would stay subscribed with no handle left
                // to remove it.
                reset();
                state_ = std::move(o.state_);
                id_ = o.id_;
                o.id_ = 0;
            }
            return *this;
        }
        ~Subscription() { reset(); }
        void reset() {
            if (auto s = state_.lock(); s && id_) {
                auto copy = std::make_shared<std::vector<Slot>>(*s->slots);
                std::erase_if(*copy, [&](const Slot& sl) { return sl.id == id_; });
                s->slots = std::move(copy);
            }
            id_ = 0;
            state_.reset();
        }
        bool active() const { return id_ != 0 && !state_.expired(); }

      private:
        std::weak_ptr<State> state_;
        std::uint64_t id_ = 0;
    };

    [[nodiscard]] Subscription subscribe(std::function<void(Args...)> fn) {
        auto copy = std::make_shared<std::vector<Slot>>(*state_->slots);
        std::uint64_t id = state_->next++;
        copy->push_back({id, std::move(fn)});
        state_->slots = std::move(copy);
        return Subscription(state_, id);
    }

    void raise(Args... args) const {
        // If the first callback unsubscribes the second, the second still runs in this raise; one
        // added now waits for the next. An exception from a callback leaves the later ones
        // uncalled.
        auto snapshot = state_->slots;
        for (const auto& s : *snapshot) s.fn(args...);
    }

    std::size_t size() const { return state_->slots->size(); }
    // The id counter goes on, so an older Subscription can never remove a slot added after the
    // clear.
    void clear() { state_->slots = std::make_shared<const std::vector<Slot>>(); }

  private:
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
