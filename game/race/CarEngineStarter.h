#pragma once
#include "engine/core/Component.h"

namespace engine {
class VehicleController;
}

namespace game {

// On each player car: holds the car until GO!, starts its engine when the race is loaded.
class CarEngineStarter : public engine::Component {
  public:
    engine::VehicleController* controller = nullptr;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void StartCarEngine();
    void ControlableCar();
};

}  // namespace game
