/*
 * Creates, finds, activates, copies and destroys scene objects. A new object goes into its scene's
 * list, which owns it, and the raw pointers handed out here do not. Attaching a component or
 * changing the active state reports to the Runtime, which runs the lifecycle. Instantiate first
 * copies the whole tree, then lets the copies re-point their references, all inside a BuildScope.
 * Destroy requests go through a queue of weak references.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

// Shared by every visit(), which recurses, so the count rises with depth; only zero means that no
// walk is running.
int& detail::treeWalks() {
    static int walks = 0;
    return walks;
}

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    life_->alive = false;
    // Marks the components' tokens dead before the member destructors run, so a component being
    // torn down already sees its siblings as gone.
    for (auto& c : components_) c->life_->alive = false;
}

GameObject* GameObject::create(std::string n, Transform* parent) {
    auto& rt = Runtime::get();
    // A child joins its parent's scene, so anything created under a template lands in the template
    // scene too.
    Scene& scene = parent ? *parent->gameObject().scene_ : rt.active();
    auto up = std::unique_ptr<GameObject>(new GameObject(std::move(n)));
    GameObject* go = up.get();
    go->scene_ = &scene;
    scene.objects_.push_back(std::move(up));
    if (parent) go->transform_.setParent(parent, false);
    return go;
}

GameObject* GameObject::createTemplate(std::string n) {
    auto& rt = Runtime::get();
    Scene& scene = rt.templateScene();
    auto up = std::unique_ptr<GameObject>(new GameObject(std::move(n)));
    GameObject* go = up.get();
    go->scene_ = &scene;
    scene.objects_.push_back(std::move(up));
    return go;
}

bool GameObject::isTemplate() const {
    return scene_ && scene_ == Runtime::get().templates.get();
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // Must come before onAttached: a look-up cached earlier, even a null answer, would otherwise
    // hide the new component from code that runs there.
    componentsChanged();
    Runtime::get().onAttached(raw);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // A root has no parent to hold it back, so its own flag decides alone.
    bool parentActive = transform_.parent_ ? transform_.parent_->gameObject().activeInHierarchy_ : true;
    updateActiveInHierarchy(parentActive);
}

// Brings the cached flag up to date down the tree. When an inactive parent is switched on, a child
// with activeSelf_ true becomes active, while one with activeSelf_ false stays inactive along with
// everything below it.
void GameObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    bool changed = now != activeInHierarchy_;
    // Stored before the runtime is told, so callbacks read the new state. Templates keep correct
    // flags but trigger no lifecycle calls.
    activeInHierarchy_ = now;
    if (changed && !isTemplate()) {
        if (now)
            Runtime::get().objectActivated(*this);
        else
            Runtime::get().objectDeactivated(*this);
    }
    // children may toggle even when this one did not change (a reparent onto an inactive parent)
    for (Transform* c : transform_.children_) c->gameObject().updateActiveInHierarchy(now);
}

namespace {
// forEachLoaded without a call through std::function per object: the name and tag look-ups walk
// every object of the loaded scenes, some of them each frame
template <class F>
void eachLoaded(bool includeInactive, F&& fn) {
    auto& rt = Runtime::get();
    auto scan = [&](Scene& s) {
        // index loop: fn may create objects
        for (std::size_t i = 0; i < s.objects().size(); ++i) {
            GameObject& g = *s.objects()[i];
            if (g.isDestroyed()) continue;
            if (!includeInactive && !g.activeInHierarchy()) continue;
            if (!fn(g)) return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < rt.loaded.size(); ++i)
        if (!scan(*rt.loaded[i])) return;
    // Scanned last, and skipped once fn has returned false, since the loop above then leaves the
    // function.
    if (rt.persistent) scan(*rt.persistent);
}
}  // namespace

void GameObject::forEachLoaded(bool includeInactive, const std::function<bool(GameObject&)>& fn) {
    bool go_on = true;
    Runtime::get().forEachLoadedScene([&](Scene& s) {
        // The scene iteration itself cannot be broken off, so after fn returns false the remaining
        // scenes fall through here.
        if (!go_on) return;
        // index loop: fn may create objects
        for (std::size_t i = 0; i < s.objects_.size() && go_on; ++i) {
            GameObject& g = *s.objects_[i];
            if (g.destroyed_) continue;
            if (!includeInactive && !g.activeInHierarchy_) continue;
            go_on = fn(g);
        }
    });
}

GameObject* GameObject::find(std::string_view path) {
    auto slash = path.find('/');
    std::string_view first = slash == std::string_view::npos ? path : path.substr(0, slash);
    // "Car/Wheel/Rim" gives first "Car" and rest "Wheel/Rim"; a plain name leaves rest empty, and
    // the object itself is the answer.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    GameObject* found = nullptr;
    eachLoaded(false, [&](GameObject& g) {
        if (g.name != first) return true;
        if (rest.empty()) {
            found = &g;
            return false;
        }
        // A missing or inactive child does not end the search: another object with the same first
        // name may still have it.
        Transform* t = g.transform_.find(rest);
        if (t && t->gameObject().activeInHierarchy_) {
            found = &t->gameObject();
            return false;
        }
        return true;
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view t) {
    GameObject* found = nullptr;
    eachLoaded(false, [&](GameObject& g) {
        if (g.tag == t) found = &g;
        return !found;
    });
    return found;
}

// Returns matches in scan order, or an empty vector when there are none.
std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view t) {
    std::vector<GameObject*> out;
    eachLoaded(false, [&](GameObject& g) {
        if (g.tag == t) out.push_back(&g);
        return true;
    });
    return out;
}

// ---- instantiate / destroy ----

namespace {
// Copies one node, then its children, recording each original and its copy in map. References are
// left alone here, because a target further along in the tree may not have been copied yet.
GameObject* cloneTree(const GameObject& src, Transform* parent, CloneMap& map,
                      std::vector<std::pair<Component*, Component*>>& made) {
    GameObject* dst = GameObject::create(src.name, parent);
    dst->tag = src.tag;
    dst->layer = src.layer;
    // Done before the components are attached, so they join an object that is already inactive.
    if (!src.activeSelf()) dst->setActive(false);
    dst->transform().setLocalPosition(src.transform().localPosition());
    dst->transform().setLocalRotation(src.transform().localRotation());
    dst->transform().setLocalScale(src.transform().localScale());
    map.table[&src] = dst;
    for (auto& c : src.components()) {
        auto copy = c->cloneForInstantiate();
        if (!copy) {
            Log::warning("Instantiate: a component of '" + src.name + "' cannot be copied");
            continue;
        }
        Component* raw = copy.get();
        map.table[c.get()] = raw;
        made.push_back({c.get(), raw});
        dst->adopt(std::move(copy));
    }
    for (Transform* child : src.transform().children())
        cloneTree(child->gameObject(), &dst->transform(), map, made);
    return dst;
}
}  // namespace

GameObject* instantiate(const GameObject& original, Transform* parent) {
    GameObject* root;
    {
        // Declared first, so it ends last: by header contract awake() waits for the build to
        // finish, and must find the references already re-pointed.
        BuildScope scope;
        CloneMap map;
        std::vector<std::pair<Component*, Component*>> made;
        root = cloneTree(original, parent, map, made);
        root->name = original.name + "(Clone)";
        // Runs only once the map covers the whole tree, so a component can refer to any other
        // node, earlier or later.
        for (auto& [from, to] : made) to->onCloned(map);
    }
    return root;
}

GameObject* instantiate(const GameObject& original, const vec3& position, const quat& rotation,
                        Transform* parent) {
    GameObject* root;
    {
        BuildScope scope;
        CloneMap map;
        std::vector<std::pair<Component*, Component*>> made;
        root = cloneTree(original, parent, map, made);
        root->name = original.name + "(Clone)";
        // Placed inside the build scope, so awake() sees the requested pose and not the one copied
        // from the original.
        root->transform().setPositionAndRotation(position, rotation);
        for (auto& [from, to] : made) to->onCloned(map);
    }
    return root;
}

void destroy(GameObject* object, float delay) {
    if (!object) return;
    // The due time is absolute: at time 10 a delay of 2.5 gives 12.5. The weak reference lets the
    // object disappear by other means while it waits.
    Runtime::get().destroyQueue.push_back(
        {Time::timeAsDouble() + delay, WeakRef<GameObject>(object), nullptr});
    // Outside a frame and outside any dispatch the queue is processed at once, so the object may
    // be gone when this returns; otherwise the entry waits for a later pass.
    if (!Runtime::get().inFrame && Runtime::get().dispatchDepth == 0 && delay <= 0)
        Runtime::get().processDestroys();
}

void destroy(Component* component, float delay) {
    if (!component) return;
    Runtime::get().destroyQueue.push_back(
        {Time::timeAsDouble() + delay, nullptr, WeakRef<Component>(component)});
    if (!Runtime::get().inFrame && Runtime::get().dispatchDepth == 0 && delay <= 0)
        Runtime::get().processDestroys();
}

void dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Moves the whole tree from its root, even when a child was passed in. Templates stay where
    // they are.
    GameObject& root = object->transform().root()->gameObject();
    if (root.isTemplate()) return;
    Runtime::get().moveToScene(root, Runtime::get().persistentScene());
}

// ---- CloneMap ----

GameObject* CloneMap::map(GameObject* original) const {
    // Pointers from outside the copied tree are not in the table and come back unchanged, null
    // included.
    auto it = table.find(original);
    return it == table.end() ? original : static_cast<GameObject*>(it->second);
}
Component* CloneMap::map(Component* original) const {
    // Keys and values were stored as Component pointers, so a derived pointer must be converted to
    // the base before the look-up, as mapAs does; the two addresses can differ.
    auto it = table.find(original);
    return it == table.end() ? original : static_cast<Component*>(it->second);
}

}  // namespace engine
