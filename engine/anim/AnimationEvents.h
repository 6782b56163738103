#pragma once
#include <functional>
#include <string>
#include <type_traits>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::anim {

// Components receive animation events either by implementing this interface ...
struct AnimationEventReceiver {
    virtual ~AnimationEventReceiver() = default;
    // true when the event was for this component
    virtual bool onAnimationEvent(const AnimationEvent& e) = 0;
};

// ... or by registering a method under the event's function name, once per type:
//   AnimationEvents::add("LevelUpTextAnimationFinished", &LevelUpAnimation::LevelUpTextAnimationFinished);
// An event calls the method on every enabled component of the animator's object that has one.
class AnimationEvents {
  public:
    using Handler = std::function<bool(Component&, const AnimationEvent&)>;

    template <class T>
    static void add(const std::string& function, void (T::*method)()) {
        addHandler(function, [method](Component& c, const AnimationEvent&) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)();
            return t != nullptr;
        });
    }
    template <class T>
    static void add(const std::string& function, void (T::*method)(int)) {
        addHandler(function, [method](Component& c, const AnimationEvent& e) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(e.intParameter);
            return t != nullptr;
        });
    }
    template <class T>
    static void add(const std::string& function, void (T::*method)(float)) {
        addHandler(function, [method](Component& c, const AnimationEvent& e) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(e.floatParameter);
            return t != nullptr;
        });
    }
    template <class T>
    static void add(const std::string& function, void (T::*method)(const std::string&)) {
        addHandler(function, [method](Component& c, const AnimationEvent& e) {
            auto* t = dynamic_cast<T*>(&c);
            if (t) (t->*method)(e.stringParameter);
            return t != nullptr;
        });
    }
    static void addHandler(const std::string& function, Handler handler);

    // Calls the receivers on `target`; warns on the log when there is none.
    static bool dispatch(GameObject& target, const AnimationEvent& e);
};

}  // namespace engine::anim
