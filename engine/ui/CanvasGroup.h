#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

// Fades and locks a whole subtree: alpha multiplies down the tree, a non-interactable group
// makes every widget below it non-interactable, and without blocksRaycasts nothing below is hit.
class CanvasGroup final : public Component {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// What the groups above an object (itself included) add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState groupStateOf(const GameObject& object);

}  // namespace engine::ui
