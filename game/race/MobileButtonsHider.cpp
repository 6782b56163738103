/*
 * Waits for a car to load, looks at its vehicle controller and, unless the mobile flag is set
 * there, switches off the pedal, steering and boost buttons it finds by name. The handler drops
 * its own subscription at the end, so later cars change nothing until the component is enabled
 * again.
 */
#include "game/race/MobileButtonsHider.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"

namespace game {

void MobileButtonsHider::onEnable() {
    EventManager::OnCarLoaded.add(this, &MobileButtonsHider::DealWithMobileButtons);
}

void MobileButtonsHider::onDisable() {
    EventManager::OnCarLoaded.remove(this, &MobileButtonsHider::DealWithMobileButtons);
}

void MobileButtonsHider::DealWithMobileButtons(engine::GameObject* car) {
    auto* controller = car ? car->getComponent<engine::VehicleController>() : nullptr;
    if (!controller || !controller->mobileController) {
        if (auto* canvas = engine::GameObject::find("DrivingControlsCanvas")) {
            // Matches are collected during the walk and switched off after it, so no active state
            // changes while the hierarchy is being visited.
            std::vector<engine::GameObject*> buttons;
            canvas->visit(true, [&](engine::GameObject& go) {
                for (const char* name : {"Gas", "Brake", "Left", "Right", "Boost"})
                    if (go.name == name) buttons.push_back(&go);
                return true;
            });
            for (auto* b : buttons) b->setActive(false);
        }
    }
    EventManager::OnCarLoaded.remove(this, &MobileButtonsHider::DealWithMobileButtons);
}

}  // namespace game
