#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Mesh;
class VehicleController;
}  // namespace engine

namespace game {

// Thin light streaks rushing past the edges of the view at speed, more with nitro: the race
// camera's sense of speed. Sits on the camera; its streaks are a mesh in the camera's frame.
class SpeedStreaks : public engine::Component {
  public:
    engine::VehicleController* car = nullptr;
    float startSpeed = 110;  // km/h where the first streaks show
    float fullSpeed = 220;
    int count = 28;

    void start() override;
    void lateUpdate() override;

  private:
    struct Streak {
        engine::vec3 at{0};  // camera frame: x right, y up, z ahead
        float length = 1;
    };
    std::vector<Streak> streaks_;
    std::shared_ptr<engine::Mesh> mesh_;
    std::uint32_t rng_ = 12345;
    float random01();
    void respawn(Streak& s, bool anywhere);
};

}  // namespace game
