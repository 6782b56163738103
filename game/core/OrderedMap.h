#pragma once
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

// A key->value map that keeps insertion order (event payloads and results lists rely on it).
// Small maps only: look-ups are linear.
template <class K, class V>
class OrderedMap {
  public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> items) {
        for (auto& kv : items) (*this)[kv.first] = kv.second;
    }

    // Inserts a default value at the end when the key is new.
    V& operator[](const K& key) {
        if (V* v = find(key)) return *v;
        items_.emplace_back(key, V{});
        return items_.back().second;
    }
    V& at(const K& key) {
        if (V* v = find(key)) return *v;
        throw std::out_of_range("OrderedMap: key not present");
    }
    const V& at(const K& key) const { return const_cast<OrderedMap*>(this)->at(key); }

    V* find(const K& key) {
        for (auto& kv : items_)
            if (kv.first == key) return &kv.second;
        return nullptr;
    }
    const V* find(const K& key) const { return const_cast<OrderedMap*>(this)->find(key); }
    bool contains(const K& key) const { return find(key) != nullptr; }

    // Keeps the position of an existing key.
    void set(const K& key, V value) { (*this)[key] = std::move(value); }
    bool erase(const K& key) {
        auto it =
            std::find_if(items_.begin(), items_.end(), [&](const value_type& kv) { return kv.first == key; });
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    void clear() { items_.clear(); }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    bool operator==(const OrderedMap&) const = default;

  private:
    std::vector<value_type> items_;
};

}  // namespace game
