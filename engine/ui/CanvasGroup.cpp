#include "engine/ui/CanvasGroup.h"

#include <typeinfo>

#include "engine/core/GameObject.h"

namespace engine::ui {

namespace {
// Every widget asks each frame, through every object above it: a type comparison per component
// is far cheaper than the cast that finds none on most of them.
const CanvasGroup* groupOn(const GameObject& object) {
    for (const auto& c : object.components()) {
        const Component& component = *c;
        if (typeid(component) == typeid(CanvasGroup)) return object.getComponent<CanvasGroup>();
    }
    return nullptr;
}
}  // namespace

GroupState groupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* g = groupOn(t->gameObject());
        if (!g || !g->enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace engine::ui
