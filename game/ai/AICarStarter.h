#pragma once
#include "engine/core/Component.h"

namespace engine {
class VehicleController;
}

namespace game {

// On every AI car: keeps it still on the grid until the race starts, then hands it control.
class AICarStarter : public engine::Component {
  public:
    engine::VehicleController* controller = nullptr;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void StartCarEngine();
};

}  // namespace game
