#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
// One address per component type, the key of an object's look-up cache.
template <class T>
inline constexpr char componentKey = 0;
// How many GameObject::visit walks are running; the tree may change only when none is.
int& treeWalks();
struct TreeWalk {
    TreeWalk() { ++treeWalks(); }
    ~TreeWalk() { --treeWalks(); }
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;
};
}  // namespace detail

class Scene;

// A named node of a scene: tag, layer, active flag, one Transform and its components.
// Objects are owned by their scene; create them with GameObject::create.
class GameObject {
  public:
    static constexpr int IgnoreRaycastLayer = 2;

    // In the active scene (or under parent's scene). Components added while a scene builds or an
    // Instantiate runs get their awake() when that finishes, so design fields can be set first.
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);
    // A template ("prefab"): never awakened or updated, only copied by instantiate().
    static GameObject* createTemplate(std::string name);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool compareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    bool isTemplate() const;
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        // a hook T (or a base between it and Component) overrides has T's or that base's type
        using Hook = void (Component::*)();
        raw->ticks_ = (std::is_same_v<decltype(&T::fixedUpdate), Hook> ? 0 : Component::TickFixed) |
                      (std::is_same_v<decltype(&T::update), Hook> ? 0 : Component::TickUpdate) |
                      (std::is_same_v<decltype(&T::lateUpdate), Hook> ? 0 : Component::TickLate);
        if constexpr (std::is_copy_constructible_v<T>)
            raw->cloner_ = [](const Component& src) -> std::unique_ptr<Component> {
                return std::make_unique<T>(static_cast<const T&>(src));
            };
        attach(std::move(c));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        // widgets and cars ask for the same few types every frame; a cast walks the type tree
        // (and compares type names), so answers are kept until the components change
        const void* key = &detail::componentKey<T>;
        for (const auto& e : lookups_)
            if (e.key == key) return static_cast<T*>(e.found);
        T* found = nullptr;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto p = dynamic_cast<T*>(c.get())) {
                    found = p;
                    break;
                }
        if (lookups_.size() >= kLookups) lookups_.clear();
        lookups_.push_back({key, const_cast<void*>(static_cast<const void*>(found))});
        return found;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto p = dynamic_cast<T*>(c.get())) out.push_back(p);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        const_cast<GameObject*>(this)->visit(includeInactive, [&](GameObject& g) {
            if (!found) found = g.getComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        const_cast<GameObject*>(this)->visit(includeInactive, [&](GameObject& g) {
            for (auto* p : g.getComponents<T>()) out.push_back(p);
            return true;
        });
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (auto p = t->gameObject().getComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Attaches an already built component (Instantiate's copies).
    Component* adopt(std::unique_ptr<Component> c) {
        Component* raw = c.get();
        attach(std::move(c));
        return raw;
    }

    // Look-ups over every loaded scene (templates excluded). find() and the tag look-ups see
    // active objects only; a name with '/' is a child path from an object of the first name.
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType(bool includeInactive = false) {
        T* found = nullptr;
        forEachLoaded(includeInactive, [&](GameObject& g) {
            if (!found) found = g.getComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        forEachLoaded(includeInactive, [&](GameObject& g) {
            for (auto* p : g.getComponents<T>()) out.push_back(p);
            return true;
        });
        return out;
    }

    std::shared_ptr<LifeToken> lifeToken() const { return life_; }

    // Depth-first walk of this object and its descendants; fn returns false to stop. fn must not
    // change the tree (parents, children, sibling order): collect first, change after. A change
    // during a walk is reported and stops the program (ENGINE_CHECK).
    template <class F>
    bool visit(bool includeInactive, F&& fn) {
        detail::TreeWalk walking;
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!fn(*this)) return false;
        for (Transform* c : transform_.children())
            if (!c->gameObject().visit(includeInactive, fn)) return false;
        return true;
    }

  private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend GameObject* instantiate(const GameObject&, Transform*);
    explicit GameObject(std::string n);

    void attach(std::unique_ptr<Component> c);
    // the components changed (added, removed, marked destroyed): forget cached look-ups
    void componentsChanged() { lookups_.clear(); }
    void updateActiveInHierarchy(bool parentActive);
    static void forEachLoaded(bool includeInactive, const std::function<bool(GameObject&)>& fn);

    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    struct Lookup {
        const void* key;
        void* found;  // the T* the cast gave, or null
    };
    static constexpr std::size_t kLookups = 8;
    mutable std::vector<Lookup> lookups_;
    Scene* scene_ = nullptr;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
};

// Deep copy of an object tree with its components; the copy's root is named "<name>(Clone)".
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* instantiate(const GameObject& original, const vec3& position, const quat& rotation,
                        Transform* parent = nullptr);
// The copy of `component` inside a fresh copy of its object tree.
template <class T>
T* instantiate(const T& component, Transform* parent = nullptr) {
    // find the path from the tree root to the component's object, then the same place in the copy
    const GameObject& go = component.gameObject();
    GameObject* copy = instantiate(go, parent);
    auto mine = go.template getComponents<T>();
    auto theirs = copy->template getComponents<T>();
    for (size_t i = 0; i < mine.size() && i < theirs.size(); ++i)
        if (mine[i] == &component) return theirs[i];
    return copy->template getComponent<T>();
}

// Deferred to the end of the frame (or after `delay` scaled seconds).
void destroy(GameObject* object, float delay = 0.0f);
void destroy(Component* component, float delay = 0.0f);
// Keeps a root object (and its tree) alive across scene loads.
void dontDestroyOnLoad(GameObject* object);

template <class T>
T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}

}  // namespace engine
