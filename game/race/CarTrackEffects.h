#pragma once
#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
class VehicleController;
class RacingLine;
struct Collision;
}  // namespace engine

namespace game {

// What a car leaves on the track: skid marks and tyre smoke where a wheel slides, dust where a
// wheel runs off the road, and sparks where the car strikes a wall. The smoke follows the tyre-
// smoke setting (the player's, for every car); the marks follow the skid-mark setting, which
// switches the scene's SkidmarksManager.
class CarTrackEffects : public engine::Component {
  public:
    float slipThreshold = 0.35f;
    float minimumSparkSpeed = 2.5f;  // m/s into the wall

    void start() override;
    void update() override;
    void onCollisionEnter(const engine::Collision& c) override;

  private:
    engine::VehicleController* vehicle_ = nullptr;
    engine::VehicleController* player_ = nullptr;
    engine::RacingLine* line_ = nullptr;
    engine::ParticleSystem* smoke_ = nullptr;
    engine::ParticleSystem* dust_ = nullptr;
    engine::ParticleSystem* sparks_ = nullptr;
    int last_[4] = {-1, -1, -1, -1};
    int hint_ = -1;
    float smokeDebt_ = 0, dustDebt_ = 0;
};

}  // namespace game
