#pragma once
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/EventManager.h"
#include "game/core/MiniMapCoordinates.h"

namespace engine {
class Transform;
class VehicleController;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace game {

// The corner map: the player's car stays in the middle, the map turns with the race camera, the
// four AI cars ride on it, and it zooms out as the player goes faster.
class MiniMap : public engine::Component {
  public:
    engine::Transform* playerCar = nullptr;
    std::array<engine::Transform*, 4> aiCars{};  // aiCar1 .. aiCar4
    engine::Transform* cameraTransform = nullptr;
    engine::ui::RectTransform* playerCarOnMiniMap = nullptr;
    std::array<engine::ui::RectTransform*, 4> aiCarIcons{};  // aiCar1Icon .. aiCar4Icon
    engine::ui::RectTransform* pivotMap = nullptr;
    engine::ui::RectTransform* firstPivot = nullptr;
    float miniMapWidth = 0, miniMapHeight = 0;
    float olcek = 1;
    float orgMapWidth = 400;
    float minimumScaleRate = 0.55f, maximumScaleRate = 1.0f;
    float maxSpeedForZoom = 200;
    float scale = 1;
    engine::VehicleController* playerController = nullptr;

    // Where the track's picture lies when the garage holds none for the selected map (world
    // metres, as the shipped tracks give them).
    MiniMapCoordinates trackCoordinates;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    void HandleAICarsCreatedAction(engine::GameObject* playerCar, const CarOrderMap& aiCarsAndOrders);
    // The zoom for a displayed speed (km/h).
    float scaleForSpeed(float speed) const;

  private:
    void placeMarker(const char* path, const char* sceneObject);
    void follow(engine::GameObject* player);
    // the followed cars' liveness: a car removed mid-race leaves its arrow where it was
    engine::WeakRef<engine::GameObject> playerAlive_;
    std::array<engine::WeakRef<engine::GameObject>, 4> aiAlive_{};
};

}  // namespace game
