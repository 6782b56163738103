#include "game/race/CarEngineStarter.h"

#include "engine/core/Scene.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"

namespace game {

void CarEngineStarter::awake() {
    if (!controller) controller = getComponent<engine::VehicleController>();
}

void CarEngineStarter::start() {
    if (controller) controller->canControl = false;
}

void CarEngineStarter::onEnable() {
    EventManager::OnRaceLoaded.add(this, &CarEngineStarter::StartCarEngine);
    EventManager::OnRaceStarted.add(this, &CarEngineStarter::ControlableCar);
}
void CarEngineStarter::onDisable() {
    EventManager::OnRaceLoaded.remove(this, &CarEngineStarter::StartCarEngine);
    EventManager::OnRaceStarted.remove(this, &CarEngineStarter::ControlableCar);
}

void CarEngineStarter::StartCarEngine() {
    if (engine::SceneManager::activeScene().name() == "MainMenu") return;
    // the engine toggle would stop an engine that already runs
    if (controller && !controller->engineRunning) controller->KillOrStartEngine();
}

void CarEngineStarter::ControlableCar() {
    if (controller) controller->canControl = true;
}

}  // namespace game
