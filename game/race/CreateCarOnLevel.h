#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class VehicleController;
}

namespace game {

// Puts the player's chosen car on the start line, configured for touch play.
class CreateCarOnLevel : public engine::Component {
  public:
    int carIndextoCreate = 0;
    bool showMobileControl = false;
    engine::GameObject* myCar = nullptr;
    engine::VehicleController* controller = nullptr;
    // Announce the car with OnCarLoaded. The car's CarSpecs component does that where the
    // car carries one; until then the spawner announces it.
    bool announceCarLoaded = true;

    // The stored car-control setting (0 arrows, 1 tilt, 2 steering wheel); the preference store
    // plugs its reader in here (arrows until then).
    static std::function<int()> carControlTypeReader;

    void awake() override;
    void start() override;
};

}  // namespace game
