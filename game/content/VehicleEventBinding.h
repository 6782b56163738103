#pragma once
#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class VehicleController;
}

namespace game::content {

// Sits beside a car's VehicleController and ties it to the game: the controller's crash and boost
// signals raise EventManager's OnCrash / OnNitroButtonDown / OnNitroButtonUp, its displayed speed
// goes through SpeedEquationSolver, and its dashboard unit (0.62 for mph) is re-read when the
// settings raise OnKmhOrMph. AI cars raise crashes but not the boost button events, which belong
// to the player's nitro tank.
class VehicleEventBinding : public engine::Component {
  public:
    VehicleEventBinding() = default;
    // copies (Instantiate) carry the setting, not the subscriptions
    VehicleEventBinding(const VehicleEventBinding& o) : Component(o), raiseNitroEvents(o.raiseNitroEvents) {}

    bool raiseNitroEvents = true;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void HandleKmhOrMphAction();
    engine::VehicleController* vehicle_ = nullptr;
    engine::Signal<engine::GameObject*>::Subscription crash_;
    engine::Signal<>::Subscription down_, up_;
};

}  // namespace game::content
