/*
 * On start, in the scene named "LevelBonus" alone, sets the element's anchored position to (500,
 * 500); without a RectTransform nothing happens.
 */
#include "game/race/BonusLevelHideIndicators.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace game {

void BonusLevelHideIndicators::start() {
    if (engine::SceneManager::activeScene().name() != "LevelBonus") return;
    if (auto* rt = getComponent<engine::ui::RectTransform>()) rt->anchoredPosition = {500, 500};
}

}  // namespace game
