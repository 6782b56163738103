/*
 * Logs scene set-up mistakes without stopping the game: checkpoint lists are counted once on
 * awake, player cars as their load events arrive while the component is enabled.
 */
#include "game/core/ErrorChecker.h"

#include "engine/core/Log.h"
#include "game/core/EventManager.h"

namespace game {

void ErrorChecker::awake() {
    checkPointLists = engine::GameObject::findGameObjectsWithTag("CheckPointList");
    if (checkPointLists.empty())
        engine::Log::error("Sahnede CheckPointList yok!");
    else if (checkPointLists.size() > 1)
        engine::Log::error("Sahnede sadece 1 adet CheckPointList olmalı!");
}

void ErrorChecker::onEnable() {
    EventManager::OnCarLoaded.add(this, &ErrorChecker::CarLoaded);
}

void ErrorChecker::onDisable() {
    EventManager::OnCarLoaded.remove(this, &ErrorChecker::CarLoaded);
}

void ErrorChecker::CarLoaded(engine::GameObject*) {
    // only the player's car raises OnCarLoaded
    ++playerCarCount;
    // Reports the second load and each later one; the count is not lowered on disable, so it
    // carries over when the component is enabled again.
    if (playerCarCount > 1) engine::Log::error("Sahnede sadece 1 adet PlayerCar olmalı!");
}

}  // namespace game
