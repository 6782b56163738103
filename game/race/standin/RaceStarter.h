#pragma once
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class VehicleController;
}

namespace game {

// Stand-in for the loading screen's start button: once the player's car is on the grid, the
// next frame releases the count-down. With `autopilot` the player's car gets an AI driver (which
// takes precedence over the template's PlayerCarInput).
class RaceStarter : public engine::Component {
  public:
    bool autopilot = false;
    bool holdBoost = false;  // the autopilot holds the boost control the whole way
    unsigned seed = 1;
    bool carReady = false;
    bool released = false;
    engine::VehicleController* player = nullptr;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void CarLoaded(engine::GameObject* car);

  private:
    engine::Signal<engine::GameObject*>::Subscription crashBridge_;
};

}  // namespace game
