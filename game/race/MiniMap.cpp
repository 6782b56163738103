/*
 * Draws the race on a corner map by turning world x and z into map x and y with one factor, olcek.
 * That factor is worked out in awake, which also lays out the track picture and the start and
 * finish markers, so all of them share a scale. The cars arrive through the OnAICarsCreated event,
 * and lateUpdate then moves their icons, turns and shifts the map, and sets the zoom.
 */
#include "game/race/MiniMap.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/GarageManager.h"
#include "game/race/CreateCarOnLevel.h"

namespace game {

namespace {
// Null when the path or the RectTransform is missing, so a map lacking one of these parts just
// goes without it.
engine::ui::RectTransform* rectAt(engine::Transform& root, const char* path) {
    auto* t = root.find(path);
    return t ? t->gameObject().getComponent<engine::ui::RectTransform>() : nullptr;
}
float yawOf(const engine::Transform& t) {
    return engine::math::yawOf(t.rotation());
}
}  // namespace

void MiniMap::awake() {
    if (auto* cam = engine::GameObject::find("RaceMainCamera")) cameraTransform = &cam->transform();
    auto* own = getComponent<engine::ui::RectTransform>();
    if (own) {
        miniMapWidth = own->rect().width;
        miniMapHeight = own->rect().height;
    }
    // Map units per world metre: a 200 wide widget over 400 m gives 0.5, so a car at x = 120 lands
    // at 60. Must come before anything is placed below.
    if (orgMapWidth > 0) olcek = miniMapWidth / orgMapWidth;

    MiniMapCoordinates c = trackCoordinates;
    // The garage's entry wins only if it has a width; otherwise the track's own coordinates are
    // used.
    if (auto* garage = GarageManager::Instance(); garage && garage->miniMapCoordinates.width > 0)
        c = garage->miniMapCoordinates;
    if (auto* map = rectAt(transform(), "First Pivot/Pivot/Map")) {
        // the shipped coordinates are world metres: on the map they scale like the cars
        map->anchoredPosition = {c.x * olcek, c.y * olcek};
        map->sizeDelta = {c.width * olcek, c.height * olcek};
        map->setRotation(c.rotation);
    }
    placeMarker("First Pivot/Pivot/MinimapStart", "Player Car Position");
    placeMarker("First Pivot/Pivot/MinimapEnd", "Finish MiniMap");
}

void MiniMap::placeMarker(const char* path, const char* sceneObject) {
    auto* marker = rectAt(transform(), path);
    auto* at = engine::GameObject::find(sceneObject);
    if (!marker || !at) return;
    const engine::vec3 p = at->transform().position();
    marker->anchoredPosition = {p.x * olcek, p.z * olcek};
    // An object with a yaw of 90 degrees leaves the marker unturned, unlike the car arrows, which
    // use -yaw.
    marker->setRotation(90.0f - yawOf(at->transform()));
}

void MiniMap::onEnable() {
    EventManager::OnAICarsCreated.add(this, &MiniMap::HandleAICarsCreatedAction);
    // shown again by the setting after the cars came: follow the player's at least
    if (!playerCar)
        if (auto* spawner = engine::GameObject::findObjectOfType<CreateCarOnLevel>();
            spawner && spawner->myCar) {
            playerCar = &spawner->myCar->transform();
            playerController = spawner->myCar->getComponent<engine::VehicleController>();
        }
}

void MiniMap::onDisable() {
    EventManager::OnAICarsCreated.remove(this, &MiniMap::HandleAICarsCreatedAction);
}

// Sets the transform, the weak reference and the controller together, so they always describe the
// same car; null clears all three.
void MiniMap::follow(engine::GameObject* car) {
    playerCar = car ? &car->transform() : nullptr;
    playerAlive_ = car;
    playerController = car ? car->getComponent<engine::VehicleController>() : nullptr;
}

void MiniMap::HandleAICarsCreatedAction(engine::GameObject* car, const CarOrderMap& aiCarsAndOrders) {
    follow(car);
    // Slots are emptied first, so a second event with fewer cars leaves no old car behind.
    aiCars = {};
    aiAlive_ = {};
    std::size_t i = 0;
    for (auto& [ai, order] : aiCarsAndOrders) {
        (void)order;
        if (i >= aiCars.size()) break;
        // A null car is skipped without using up a slot, so the filled slots stay contiguous; cars
        // beyond the fourth get no icon.
        if (!ai) continue;
        aiAlive_[i] = ai;
        aiCars[i++] = &ai->transform();
    }
    // fewer than four opponents: the spare icons go
    for (std::size_t k = 0; k < aiCarIcons.size(); ++k)
        if (aiCarIcons[k]) aiCarIcons[k]->gameObject().setActive(aiCars[k] != nullptr);
    if (firstPivot && playerCar) firstPivot->setRotation(yawOf(*playerCar));
}

// Goes in a straight line from maximumScaleRate at rest to minimumScaleRate: with the defaults,
// 100 km/h gives 1 + 100 * (0.55 - 1) / 200 = 0.775, and 200 or more gives 0.55. A maxSpeedForZoom
// of 0 or less falls back to 200, which avoids dividing by zero.
float MiniMap::scaleForSpeed(float speed) const {
    const float v = std::clamp(speed, 0.0f, 200.0f);
    const float span = maxSpeedForZoom > 0 ? maxSpeedForZoom : 200.0f;
    return maximumScaleRate + v * (minimumScaleRate - maximumScaleRate) / span;
}

void MiniMap::lateUpdate() {
    auto place = [this](engine::Transform* car, const engine::WeakRef<engine::GameObject>& alive,
                        engine::ui::RectTransform* icon) {
        // The raw transform pointer stays non-null after its car is destroyed, so the weak
        // reference has to be tested before position() is called.
        if (!car || !icon || !alive) return;
        const engine::vec3 p = car->position();
        icon->anchoredPosition = {p.x * olcek, p.z * olcek};
        // the arrow points where the car heads, on the map's own north-up picture
        icon->setRotation(-yawOf(*car));
    };
    place(playerCar, playerAlive_, playerCarOnMiniMap);
    for (std::size_t i = 0; i < aiCars.size(); ++i) place(aiCars[i], aiAlive_[i], aiCarIcons[i]);
    // The map turns by the camera's yaw and the arrows by minus their car's, so within the turned
    // map a car heading the camera's way points straight up: at 30 degrees, 30 - 30 = 0.
    if (firstPivot && cameraTransform) firstPivot->setRotation(yawOf(*cameraTransform));
    // Shifts the map opposite to the player's icon to keep it in the middle: on a 200 wide map an
    // icon at x = 60 gives 100 - 60 = 40. Needs the icon position set earlier in this call.
    if (pivotMap && playerCarOnMiniMap)
        pivotMap->anchoredPosition = {miniMapWidth * 0.5f - playerCarOnMiniMap->anchoredPosition.x,
                                      miniMapHeight * 0.5f - playerCarOnMiniMap->anchoredPosition.y};
    // The controller is read only while the player's car is alive; otherwise speed counts as 0 and
    // the map shows at maximumScaleRate.
    scale = scaleForSpeed(playerController && playerAlive_ ? playerController->displayedSpeed() : 0.0f);
    transform().setLocalScale({scale, scale, 1});
}

}  // namespace game
