/*
 * Delivers an animation event to the components of one object. Handlers are kept by function name
 * in one table for the whole program, and a dispatch offers the event to each enabled component,
 * first through the receiver interface and then through the handlers of that name.
 */
#include "engine/anim/AnimationEvents.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine::anim {

namespace {
// Created on first use, so handlers can be registered from static initialisers in other source
// files whatever order those run in.
std::map<std::string, std::vector<AnimationEvents::Handler>>& handlers() {
    static std::map<std::string, std::vector<AnimationEvents::Handler>> h;
    return h;
}
}  // namespace

void AnimationEvents::addHandler(const std::string& function, Handler handler) {
    handlers()[function].push_back(std::move(handler));
}

bool AnimationEvents::dispatch(GameObject& target, const AnimationEvent& e) {
    // collect first: a receiver may add or remove components
    std::vector<Component*> comps;
    for (auto& c : target.components())
        if (c->isActiveAndEnabled()) comps.push_back(c.get());
    bool handled = false;
    auto it = handlers().find(e.function);
    for (Component* c : comps) {
        // Both routes are tried, so a component that implements the interface and also has a
        // registered method gets the event twice.
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c); r && r->onAnimationEvent(e)) handled = true;
        if (it != handlers().end())
            for (auto& h : it->second)
                if (h(*c, e)) handled = true;
    }
    if (!handled)
        Log::warning("AnimationEvent '" + e.function + "' on '" + target.name + "' has no receiver");
    return handled;
}

}  // namespace engine::anim
