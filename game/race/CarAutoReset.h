#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class VehicleController;
class RacingLine;
}  // namespace engine

namespace game {

class ResetCarOnDoubleTap;
class CarCheckPointController;

// Puts the player's car back on the track when the player cannot: off the road beyond the walls,
// below the road, or on its roof or side for `resetAfter` seconds running, it is reset to the
// last checkpoint it passed in order, as the recover button does, and stopped. Sits beside the
// recover button's ResetCarOnDoubleTap; the road comes from the scene's racing line.
class CarAutoReset : public engine::Component {
  public:
    float resetAfter = 3.0f;     // seconds
    float offRoadMargin = 6.0f;  // metres beyond the road's half-width (shoulder and wall inside)
    float belowRoad = 3.0f;      // metres under the road surface
    float upsideDownY = 0.2f;    // the car's up axis pointing less upwards than this
    int timesReset = 0;

    ResetCarOnDoubleTap* recover = nullptr;  // on the same object when null
    engine::RacingLine* line = nullptr;      // the scene's when null

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void CarLoaded(engine::GameObject* car);

    // Whether the car is where a reset is due (off the road, under it, or not on its wheels).
    bool isLost() const;
    float lostFor() const { return lostFor_; }

  private:
    // the results remove the car from the scene; these read as null then
    engine::WeakRef<engine::GameObject> car_;
    engine::WeakRef<engine::VehicleController> controller_;
    engine::WeakRef<CarCheckPointController> checkpoints_;
    int hint_ = -1;
    float lostFor_ = 0;
};

}  // namespace game
