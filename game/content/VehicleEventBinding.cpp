/*
 * Ties a car's controller to the game's static event hub for as long as the component is enabled.
 * The awake step finds the controller and gives it its speed and unit callbacks, so it must run
 * before onEnable, which returns early without a controller.
 */
#include "game/content/VehicleEventBinding.h"

#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/core/Strings.h"

namespace game::content {

void VehicleEventBinding::awake() {
    vehicle_ = getComponent<engine::VehicleController>();
    if (!vehicle_) return;
    vehicle_->speedToShow = [](float v) { return SpeedEquationSolver::GetSpeedToShow(v); };
    vehicle_->unitFactorSource = [] { return Strings::UsesMiles() ? 0.62f : 1.0f; };
}

void VehicleEventBinding::onEnable() {
    if (!vehicle_) return;
    crash_ = vehicle_->onCrash.subscribe([](engine::GameObject* car) { EventManager::Crash(car); });
    // The flag is read only here, so a change to it takes effect at the next enable.
    if (raiseNitroEvents) {
        down_ = vehicle_->onNitroButtonDown.subscribe([] { EventManager::NitroButtonDown(); });
        up_ = vehicle_->onNitroButtonUp.subscribe([] { EventManager::NitroButtonUp(); });
    }
    EventManager::OnKmhOrMph.add(this, &VehicleEventBinding::HandleKmhOrMphAction);
}

void VehicleEventBinding::onDisable() {
    crash_.reset();
    down_.reset();
    up_.reset();
    // Does nothing when onEnable returned early, because Event::remove ignores a listener that is
    // absent.
    EventManager::OnKmhOrMph.remove(this, &VehicleEventBinding::HandleKmhOrMphAction);
}

void VehicleEventBinding::HandleKmhOrMphAction() {
    if (vehicle_) vehicle_->refreshUnitFactor();
}

}  // namespace game::content
