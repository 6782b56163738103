#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine::ui {

// A widget's listener list (a button's click, a slider's value change). Listeners are added and
// removed by id or all at once; copies of a widget (templates) carry the listeners along, which
// is why code that wires a copied button removes the old listeners first.
template <class... Args>
class UiEvent {
  public:
    using ListenerId = std::uint64_t;

    ListenerId addListener(std::function<void(Args...)> fn) {
        ListenerId id = next_++;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    void removeListener(ListenerId id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    void invoke(Args... args) const {
        // on a copy: a listener may remove itself or others while this runs
        auto snapshot = listeners_;
        for (auto& e : snapshot) e.fn(args...);
    }

  private:
    struct Entry {
        ListenerId id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> listeners_;
    ListenerId next_ = 1;
};

}  // namespace engine::ui
