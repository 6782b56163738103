#include "game/race/CarEngineStarter.h"

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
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
    if (!controller) return;
    controller->canControl = true;
    // The car has stood on the grid since it was loaded; the controller reads a car that crept
    // backwards by a hair as rolling back and turns the throttle into brake, which would hold it
    // on the line. At GO it stands still.
    if (auto* rb = controller->rigidbody()) rb->setVelocity(engine::vec3(0));
}

}  // namespace game
