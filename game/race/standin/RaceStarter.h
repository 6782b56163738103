#pragma once
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class VehicleController;
}

namespace game {

// Releases the count-down once the player's car is on the grid: the next frame, or when the
// loading screen's start button is pressed. With `autopilot` the player's car gets an AI driver (which
// takes precedence over the template's PlayerCarInput).
class RaceStarter : public engine::Component {
  public:
    bool autopilot = false;
    bool holdBoost = false;  // the autopilot holds the boost control the whole way
    unsigned seed = 1;
    bool waitForStartButton = false;  // then the count-down waits for StartPressed()
    bool startPressed = false;
    bool carReady = false;
    bool released = false;
    engine::VehicleController* player = nullptr;

    void onEnable() override;
    void onDisable() override;
    void update() override;
    void CarLoaded(engine::GameObject* car);
    void StartPressed() { startPressed = true; }

  private:
    engine::Signal<engine::GameObject*>::Subscription crashBridge_;
};

}  // namespace game
