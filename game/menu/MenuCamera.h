#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace game {

class SwitchScreens;

// Glides the menu camera to the viewpoint of the active screen: each physics step covers the same
// share of the remaining way (eases in); the drag panel shows once the camera has arrived.
class MainMenuCamera : public engine::Component {
  public:
    engine::Transform* mainMenuPosition = nullptr;
    engine::Transform* mapSelectPosition = nullptr;
    engine::Transform* carSelectPosition = nullptr;
    engine::Transform* perfromancePosition = nullptr;
    engine::GameObject* mainCamera = nullptr;  // moved in local coordinates under this rig
    engine::GameObject* rotateCameraPanel = nullptr;
    SwitchScreens* switchScreens = nullptr;
    float errorVector = 0.01f;
    float lerpTime = 5;
    bool isCameraRotating = false;
    engine::vec3 newPos{0};
    engine::vec3 newRot{0};

    void fixedUpdate() override;
    // One step of `dt` towards the viewpoint (the physics step calls it).
    void step(float dt);
};

// Turns the camera's pivot while the player drags its panel; the turn coasts to a stop after the
// release, the yaw per frame is capped and the pitch stays between 20 degrees up and 9 down.
class RotateCamera : public engine::Component,
                     public engine::ui::BeginDragHandler,
                     public engine::ui::DragHandler,
                     public engine::ui::EndDragHandler {
  public:
    engine::Transform* cameraEmptyGO = nullptr;
    float xDelta = 0, yDelta = 0;
    float rotationRate = 3, endRotationRate = 3;
    bool isDragging = false;
    float newRotX = 0, newRotY = 0;

    void onEnable() override;
    void update() override;
    void onBeginDrag(engine::ui::PointerEventData& e) override;
    void onDrag(engine::ui::PointerEventData& e) override;
    void onEndDrag(engine::ui::PointerEventData& e) override;
    void step(float dt);
    // Clamps a pitch as the drag does: angles near 0/360 are taken as -90..90 first.
    static float ClampAngle(float angle, float min, float max);
};

}  // namespace game
