/*
 * Spawns the chosen car at this object's position and sets it up for touch control. awake settles
 * the index, start makes the car from the list and then announces it. If the list or its entry is
 * missing, start logs an error and leaves myCar and controller null.
 */
#include "game/race/CreateCarOnLevel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/garage/GarageManager.h"
#include "game/race/VehicleList.h"

namespace game {

std::function<int()> CreateCarOnLevel::carControlTypeReader;

namespace {
// The reader is static and outlives any one component, so this callback is what clears it.
const bool defined = engine::Engine::defineSubsystem(
    engine::SubsystemId::Race, {nullptr, [] { CreateCarOnLevel::carControlTypeReader = nullptr; }});
}  // namespace

void CreateCarOnLevel::awake() {
    // Without a "GameManager" object the index already set on the component stands.
    if (engine::GameObject::find("GameManager")) carIndextoCreate = GarageManager::selectedCarIndex;
}

void CreateCarOnLevel::start() {
    auto* listGO = engine::GameObject::find("VehicleList");
    auto* list = listGO ? listGO->getComponent<VehicleList>() : nullptr;
    if (!list || carIndextoCreate < 0 || carIndextoCreate >= static_cast<int>(list->vehicleList.size()) ||
        !list->vehicleList[static_cast<std::size_t>(carIndextoCreate)]) {
        engine::Log::error("VehicleList has no car " + std::to_string(carIndextoCreate));
        return;
    }
    showMobileControl = true;
    myCar = engine::instantiate(*list->vehicleList[static_cast<std::size_t>(carIndextoCreate)],
                                transform().position(), transform().rotation());
    myCar->setActive(true);
    controller = myCar->getComponent<engine::VehicleController>();
    if (controller && showMobileControl) {
        controller->mobileController = true;
        // With no reader plugged in, tilt steering is off.
        controller->useAccelerometerForSteer = carControlTypeReader && carControlTypeReader() == 1;
    }
    // Announced last, so listeners get a car that is already active and configured.
    if (announceCarLoaded) EventManager::CarLoaded(myCar);
}

}  // namespace game
