#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// A car that is not driven by touch loses the on-screen gas, brake, left, right and boost of
// "DrivingControlsCanvas"; a touch car keeps them. Looks once, at the first car loaded.
class MobileButtonsHider : public engine::Component {
  public:
    void onEnable() override;
    void onDisable() override;
    void DealWithMobileButtons(engine::GameObject* car);
};

}  // namespace game
