#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Maps objects of an Instantiate source tree to their copies, so copied components can re-point
// references that lead into their own tree.
class CloneMap {
  public:
    GameObject* map(GameObject* original) const;
    Component* map(Component* original) const;
    template <class T>
    T* mapAs(T* original) const {
        if constexpr (std::is_base_of_v<GameObject, T>)
            return map(static_cast<GameObject*>(original));
        else
            return static_cast<T*>(map(static_cast<Component*>(original)));
    }

    std::unordered_map<const void*, void*> table;
};

// Base of every behaviour attached to a GameObject.
//
// Lifecycle, in this order:
//   awake()        once, when the object is first active (after design-time fields are set)
//   onEnable()     each time it becomes enabled and active
//   start()        once, before its first fixedUpdate/update
//   fixedUpdate()  per physics step (0.02 s of scaled time)
//   onTriggerEnter/Exit, onCollisionEnter   after the physics step that produced them
//   update()       per frame
//   (routines)     per frame, after update
//   lateUpdate()   per frame, after all updates ("after movement")
//   (end-of-frame routines)
//   onDisable()    each time it stops being enabled and active
//   onDestroy()    once, when destroyed (deferred to the end of the frame)
// A component created during a frame gets awake/onEnable at once and start on the next frame.
class Component {
  public:
    Component() = default;
    // Copies carry design-time fields only; identity and lifecycle state start fresh.
    Component(const Component& other) : ticks_(other.ticks_), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Routines owned by this component.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    // Call fn after a delay in scaled seconds (like a one-line routine).
    RoutineId invoke(std::function<void()> fn, float delaySeconds);

    std::shared_ptr<LifeToken> lifeToken() const { return life_; }
    // A copy with the same design-time fields, or null for a type that cannot be copied.
    std::unique_ptr<Component> cloneForInstantiate() const;
    bool awakened() const { return awakened_; }
    // Which per-frame hooks this type overrides (TickFixed | TickUpdate | TickLate): the engine
    // calls only those, and a component with none (a static collider, a renderer) costs nothing
    // per frame. addComponent sets it from the type; a component made otherwise gets all three.
    enum : std::uint8_t { TickFixed = 1, TickUpdate = 2, TickLate = 4, TickAll = 7 };
    std::uint8_t ticks() const { return ticks_; }
    bool started() const { return started_; }

    // Lifecycle hooks
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& other) {}
    virtual void onTriggerExit(Collider& other) {}
    virtual void onCollisionEnter(const Collision& collision) {}
    virtual void onApplicationPause(bool paused) {}
    // After Instantiate copied this component: re-point references into the copied tree.
    virtual void onCloned(const CloneMap& map) {}

  private:
    friend class GameObject;
    friend class Runtime;
    GameObject* owner_ = nullptr;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
    std::uint8_t ticks_ = TickAll;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
    bool destroyed_ = false;
    bool updating_ = false;  // registered in the runtime's update list
};

}  // namespace engine
