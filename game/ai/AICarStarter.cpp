#include "game/ai/AICarStarter.h"

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/core/TDebug.h"

namespace game {

void AICarStarter::awake() {
    controller = getComponent<engine::VehicleController>();
    if (controller) controller->canControl = false;
}

void AICarStarter::onEnable() {
    EventManager::OnRaceStarted.add(this, &AICarStarter::StartCarEngine);
}
void AICarStarter::onDisable() {
    EventManager::OnRaceStarted.remove(this, &AICarStarter::StartCarEngine);
}

void AICarStarter::StartCarEngine() {
    TDebug::Log("OK");
    if (!controller) return;
    controller->canControl = true;
    // the engine toggle would stop an engine that already runs
    if (!controller->engineRunning) controller->KillOrStartEngine();
    // a hair of creep on the grid reads as rolling back, which turns the throttle into brake
    if (auto* rb = controller->rigidbody()) rb->setVelocity(engine::vec3(0));
}

}  // namespace game
