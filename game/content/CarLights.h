#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Material;
class MeshRenderer;
class VehicleController;
}  // namespace engine

namespace game::content {

// On a car's body: the tail lamps glow while the driver (player or AI) brakes or holds the
// handbrake, and go back to their dim red when the pedal is up. The lamp material is the copy's
// own, so one car braking lights only its own lamps.
class CarLights : public engine::Component {
  public:
    static constexpr engine::vec4 kTailOff{0.3f, 0.02f, 0.02f, 1};
    static constexpr engine::vec4 kTailOn{1.0f, 0.16f, 0.12f, 1};
    bool braking = false;

    void update() override;

  private:
    engine::VehicleController* controller_ = nullptr;
    std::shared_ptr<engine::Material> tail_;
    bool found_ = false;
    void find();
};

}  // namespace game::content
