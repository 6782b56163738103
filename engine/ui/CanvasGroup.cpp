/*
 * Combines the enabled groups from an object upwards: alphas multiply and the flags are ANDed, so
 * 0.5 under 0.5 gives 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

GroupState groupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const auto* g = t->gameObject().getComponent<CanvasGroup>();
        if (!g || !g->enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // This group's own values already count; only those above are skipped.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

}  // namespace engine::ui
