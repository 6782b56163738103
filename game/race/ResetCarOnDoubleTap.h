#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"

namespace engine {
class Transform;
class VehicleController;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

class CarCheckPointController;

// The recover button: shown when the player's car has crashed and is slow; it puts the car back
// on its last checkpoint facing the next one, behind a fade from black.
class ResetCarOnDoubleTap : public engine::Component {
  public:
    engine::GameObject* recoverButton = nullptr;
    engine::Transform* car = nullptr;
    CarCheckPointController* checkPointController = nullptr;
    engine::VehicleController* controller = nullptr;
    // the results remove the car from the scene; car and controller are dropped with it
    engine::WeakRef<engine::GameObject> carObject;
    int lastCheckPointIndex = 0;
    bool isCrashed = false;
    bool isResetAllowed = false;
    float resetCarCooler = 1;
    float resetCarCoolerTime = 1;
    bool fadeFromBlack = false;
    engine::ui::Image* blackImage = nullptr;
    engine::vec4 lerpFromColor{0, 0, 0, 1};
    engine::vec4 lerpToColor{0, 0, 0, 0};
    engine::vec4 lerpedColor{0, 0, 0, 1};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    void CarLoaded(engine::GameObject* car);
    void Crashed(engine::GameObject* car);
    void ResetCar();
    // Puts the car on checkpoint `index` facing the next one, behind the fade; false (nothing
    // done) when there is no car, no such checkpoint or no next one to face.
    bool ResetCarTo(int index);

  private:
    void showButton(bool show);
};

}  // namespace game
