/*
 * Moves the menu camera between viewpoints and lets the player turn it by dragging. MainMenuCamera
 * eases towards the viewpoint of the active screen in fixed steps and shows the drag panel on
 * arrival. RotateCamera collects pointer motion in its drag handlers, and its step, run once per
 * update, turns the pivot by it.
 */
#include "game/menu/MenuCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/menu/SwitchScreens.h"

namespace game {

void MainMenuCamera::fixedUpdate() {
    step(engine::Time::fixedDeltaTime());
}

void MainMenuCamera::step(float dt) {
    if (!switchScreens || !mainCamera) return;
    engine::Transform* view = mainMenuPosition;
    switch (switchScreens->activeCameraPosition) {
        case SwitchScreens::CameraPositions::Selectmap:
            view = mapSelectPosition;
            break;
        case SwitchScreens::CameraPositions::Performance:
            view = perfromancePosition;
            break;
        case SwitchScreens::CameraPositions::MainMenu:
            break;
        // Any other screen uses the car viewpoint.
        default:
            view = carSelectPosition;
            break;
    }
    if (!view) return;
    newPos = view->localPosition();
    newRot = engine::math::toEuler(view->localRotation());
    auto& cam = mainCamera->transform();
    // Arrival is judged by position alone; within errorVector both movement and turning stop,
    // without a final snap.
    if (glm::length(cam.localPosition() - newPos) < errorVector) {
        if (rotateCameraPanel) rotateCameraPanel->setActive(true);
        isCameraRotating = false;
        return;
    }
    // With dt 0.02 and lerpTime 5 a step covers a tenth of the way: a distance of 1 becomes 0.9,
    // then 0.81. The clamp keeps a long step from overshooting.
    const float t = std::clamp(dt * lerpTime, 0.0f, 1.0f);
    transform().setRotation(glm::slerp(transform().rotation(), engine::math::euler(newRot), t));
    cam.setLocalPosition(glm::mix(cam.localPosition(), newPos, t));
    if (rotateCameraPanel) rotateCameraPanel->setActive(false);
    isCameraRotating = true;
}

void RotateCamera::onEnable() {
    isDragging = true;
    xDelta = yDelta = 0;
    if (cameraEmptyGO) {
        const auto e = engine::math::toEuler(cameraEmptyGO->rotation());
        newRotX = e.x;
        newRotY = e.y;
    }
}

void RotateCamera::onBeginDrag(engine::ui::PointerEventData& e) {
    onDrag(e);
    isDragging = true;
}

void RotateCamera::onDrag(engine::ui::PointerEventData& e) {
    isDragging = true;
    xDelta = e.delta.x * 2;
    yDelta = -e.delta.y * 4;  // pointer y grows downwards
}

void RotateCamera::onEndDrag(engine::ui::PointerEventData&) {
    isDragging = false;
}

// Near 0/360 the angle and limits are made signed first. With limits 340 and 9, an angle of 350
// becomes -10, passes and returns as 350, while 30 returns 9.
float RotateCamera::ClampAngle(float angle, float min, float max) {
    if (angle < 90 || angle > 270) {
        if (angle > 180) angle -= 360;
        if (max > 180) max -= 360;
        if (min > 180) min -= 360;
    }
    angle = std::clamp(angle, min, max);
    if (angle < 0) angle += 360;
    return angle;
}

void RotateCamera::update() {
    step(engine::Time::deltaTime());
}

void RotateCamera::step(float dt) {
    if (!cameraEmptyGO) return;
    // The cap also keeps the yaw target under half a turn away, beyond which slerp would go round
    // the other way.
    if (std::abs(xDelta) > 70) xDelta = std::copysign(70.0f, xDelta);
    if (!isDragging) {
        const float k = std::clamp(dt * endRotationRate, 0.0f, 1.0f);
        xDelta += (0 - xDelta) * k;
        yDelta += (0 - yDelta) * k;
    }
    const auto e = engine::math::toEuler(cameraEmptyGO->rotation());
    float a = e.x + yDelta;
    if (a < 90 || a > 270) {
        if (a > 180) a -= 360;
        a = std::clamp(a, -20.0f, 9.0f);
    } else {
        // These are the same limits one turn on: 340 is -20 and 369 is 9.
        a = std::clamp(a, 340.0f, 369.0f);
    }
    newRotX = a < 0 ? a + 360 : a;
    newRotY = e.y + xDelta;
    // Each frame turns by a share of the delta: at dt 0.02 and rate 3, a yaw of 70 turns about 4.2
    // degrees.
    const float t = std::clamp(dt * rotationRate, 0.0f, 1.0f);
    cameraEmptyGO->setRotation(
        glm::slerp(cameraEmptyGO->rotation(), engine::math::euler(newRotX, newRotY, 0), t));
    // a drag moves the pointer once a frame; without new motion the turn only coasts
    if (isDragging) xDelta = yDelta = 0;
}

}  // namespace game
