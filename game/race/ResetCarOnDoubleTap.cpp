/*
 * Offers a recover button after a crash and puts the car back on a checkpoint when asked. A crash
 * event opens a window that update() runs: the button appears once the car is slow and goes when a
 * cooldown runs out. ResetCar() takes the index from the checkpoint controller and passes it to
 * ResetCarTo(), which moves the car and starts the fade that update() then plays. car and
 * controller are raw pointers, so these three methods first drop them if the weak reference to the
 * car's object has emptied.
 */
#include "game/race/ResetCarOnDoubleTap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/core/TDebug.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/CheckPointList.h"

namespace game {

void ResetCarOnDoubleTap::awake() {
    if (!blackImage) blackImage = getComponent<engine::ui::Image>();
}

void ResetCarOnDoubleTap::onEnable() {
    showButton(false);
    EventManager::OnCarLoaded.add(this, &ResetCarOnDoubleTap::CarLoaded);
    EventManager::OnCrash.add(this, &ResetCarOnDoubleTap::Crashed);
}
void ResetCarOnDoubleTap::onDisable() {
    EventManager::OnCarLoaded.remove(this, &ResetCarOnDoubleTap::CarLoaded);
    EventManager::OnCrash.remove(this, &ResetCarOnDoubleTap::Crashed);
}

void ResetCarOnDoubleTap::showButton(bool show) {
    if (recoverButton) recoverButton->setActive(show);
}

void ResetCarOnDoubleTap::CarLoaded(engine::GameObject* carGO) {
    if (!carGO) return;
    car = &carGO->transform();
    carObject = carGO;
    controller = carGO->getComponent<engine::VehicleController>();
    // The checkpoint controller is looked for on the body collider, not on the car's root; without
    // that child the field keeps its value.
    if (auto* body = car->find("Chassis/ColliderMesh/BodyCollider"))
        checkPointController = body->gameObject().getComponent<CarCheckPointController>();
}

void ResetCarOnDoubleTap::Crashed(engine::GameObject*) {
    isCrashed = true;
}

void ResetCarOnDoubleTap::update() {
    if (car && !carObject) car = nullptr, controller = nullptr;
    const float dt = engine::Time::deltaTime();
    if (isCrashed) {
        // A slow car refills the cooldown every frame, so the button stays while the speed is 40
        // or less. Above 40 it runs down, and with the default of 1 the button goes about a second
        // later.
        if (resetCarCooler > 0) {
            resetCarCooler -= dt;
            // Without a controller the speed counts as 0, which is slow enough to show the button.
            float speed = controller ? controller->displayedSpeed() : 0.0f;
            if (speed <= 40) {
                resetCarCooler = resetCarCoolerTime;
                if (!isResetAllowed) {
                    showButton(true);
                    isResetAllowed = true;
                }
            }
        } else {
            isResetAllowed = false;
            isCrashed = false;
            resetCarCooler = resetCarCoolerTime;
            showButton(false);
        }
    }
    if (fadeFromBlack) {
        // Each blend covers only part of the remaining way, so the fade ends once the colour is
        // close enough. lerpedColor then returns to the start colour, but the image keeps its
        // last, almost clear one.
        if (glm::length(lerpedColor - lerpToColor) < 0.00001f) {
            fadeFromBlack = false;
            lerpedColor = lerpFromColor;
        } else {
            // The cap keeps a long frame from overshooting: 0.5 s would give a factor of 1.5 and
            // is held at 1, landing on the target.
            lerpedColor = glm::mix(lerpedColor, lerpToColor, std::min(1.0f, 3.0f * dt));
            if (blackImage) blackImage->color = lerpedColor;
        }
    }
}

void ResetCarOnDoubleTap::ResetCar() {
    if (car && !carObject) car = nullptr, controller = nullptr;
    if (!car) return;
    lastCheckPointIndex = checkPointController ? checkPointController->CurrentCheckPointIndex() : 0;
    TDebug::Log("lastCheckPointIndex " + std::to_string(lastCheckPointIndex));
    ResetCarTo(lastCheckPointIndex);
}

bool ResetCarOnDoubleTap::ResetCarTo(int index) {
    if (car && !carObject) car = nullptr, controller = nullptr;
    if (!car) return false;
    auto* listGO = engine::GameObject::findWithTag("CheckPointList");
    auto* list = listGO ? listGO->getComponent<CheckPointList>() : nullptr;
    if (!list) return false;
    const auto& cps = list->CheckPointArray();
    // a car whose last checkpoint is the final one has nothing to face
    if (index < 0 || index + 1 >= static_cast<int>(cps.size())) return false;
    // The check above keeps both lookups in range: with 5 checkpoints, indices 0 to 3 pass and 4
    // is refused.
    engine::Transform* cp = cps[static_cast<std::size_t>(index)];
    engine::Transform* next = cps[static_cast<std::size_t>(index + 1)];
    engine::vec3 pos = cp->position() + engine::vec3(0, 0.1f, 0);
    engine::vec3 dir = next->position() - pos;
    // Two checkpoints at almost the same point give no usable direction, so the car keeps its
    // present rotation.
    engine::quat look = glm::dot(dir, dir) > 1e-8f ? engine::math::lookRotation(dir) : car->rotation();
    engine::vec3 e = engine::math::toEuler(look);
    // Pitch and yaw come from the direction to the next checkpoint; only the roll is the
    // checkpoint's own, so the car leans as the checkpoint does.
    engine::vec3 roll = cp->localEulerAngles();
    car->setPositionAndRotation(pos, engine::math::euler(e.x, e.y, roll.z));
    lerpedColor = lerpFromColor;
    fadeFromBlack = true;
    // Clearing the crash state along with the button keeps update() from showing it again before
    // the next crash.
    showButton(false);
    isResetAllowed = false;
    isCrashed = false;
    return true;
}
}  // namespace game
