#include "game/race/standin/RaceStarter.h"

#include "engine/core/GameObject.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"

namespace game {

void RaceStarter::onEnable() {
    EventManager::OnCarLoaded.add(this, &RaceStarter::CarLoaded);
}
void RaceStarter::onDisable() {
    EventManager::OnCarLoaded.remove(this, &RaceStarter::CarLoaded);
}

void RaceStarter::CarLoaded(engine::GameObject* car) {
    EventManager::OnCarLoaded.remove(this, &RaceStarter::CarLoaded);
    if (autopilot && car && !car->getComponent<engine::AIDriver>())
        car->addComponent<engine::AIDriver>()->setSeed(seed);
    if (auto* driver = car ? car->getComponent<engine::AIDriver>() : nullptr) driver->holdBoost = holdBoost;
    if (car) player = car->getComponent<engine::VehicleController>();
    // the car's crash signal reaches the event bus through its binding; a car without one
    // is bridged here so the recover button and the no-crash line hear of it
    if (player && player->onCrash.size() == 0)
        crashBridge_ = player->onCrash.subscribe([](engine::GameObject* c) { EventManager::Crash(c); });
    carReady = true;
}

void RaceStarter::update() {
    if (carReady && !released && (startPressed || !waitForStartButton)) {
        released = true;
        EventManager::RaceLoaded();
    }
}

}  // namespace game
