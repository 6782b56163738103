/*
 * Copies the controller's dashboard values into whichever labels and lamps are assigned. Enabling
 * the component starts a routine that calls Refresh over and over, while the unit header changes
 * only in awake and on the unit event.
 */
#include "game/race/DashboardDisplay.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/race/CreateCarOnLevel.h"

namespace game {

namespace {
const engine::vec4 red{1, 0, 0, 1}, white{1, 1, 1, 1}, green{0, 1, 0, 1};
}

void DashboardDisplay::awake() {
    ChangeKmhOrMph();
}

void DashboardDisplay::onEnable() {
    EventManager::OnKmhOrMph.add(this, &DashboardDisplay::ChangeKmhOrMph);
    // An older routine is stopped first, so two loops never refresh the same display.
    if (loop_) stopRoutine(loop_);
    loop_ = startRoutine(RefreshLoop());
}
void DashboardDisplay::onDisable() {
    EventManager::OnKmhOrMph.remove(this, &DashboardDisplay::ChangeKmhOrMph);
    loop_ = {};
}

void DashboardDisplay::ChangeKmhOrMph() {
    if (KMHOrMphHeader) KMHOrMphHeader->text = Strings::UsesMiles() ? "MPH" : "KPH";
}

// The result may point into buffer, so it is valid only as long as buffer is, and buffer needs at
// least 8 bytes. Gear 0 gives "1".
const char* DashboardDisplay::GearText(bool neutral, int gear, char* buffer) {
    if (neutral) return "N";
    if (gear < 0) return "R";
    std::snprintf(buffer, 8, "%d", std::clamp(gear + 1, 0, 999));
    return buffer;
}

void DashboardDisplay::Refresh() {
    // The spawner's controller may still be null, so the search repeats on each refresh until
    // there is one.
    if (!controller)
        if (auto* spawner = engine::GameObject::findObjectOfType<CreateCarOnLevel>())
            controller = spawner->controller;
    if (!controller) return;
    engine::DashboardValues v = controller->dashboard();
    if (KMHLabel) KMHLabel->text = Strings::Format("{0:0}", v.speed);
    // 120 on a 240 ring fills half; higher speeds stay at full.
    if (speedRing) speedRing->fillAmount = std::clamp(v.speed / speedRingTopSpeed, 0.0f, 1.0f);
    char buf[8];
    if (GearLabel) GearLabel->text = GearText(v.neutral, v.gear, buf);
    if (ABS) ABS->color = v.ABS ? red : white;
    if (ESP) ESP->color = v.ESP ? red : white;
    if (Park) Park->color = v.park ? red : white;
    if (Headlights) Headlights->color = v.headlights ? green : white;
}

engine::Routine DashboardDisplay::RefreshLoop() {
    for (;;) {
        Refresh();
        co_await engine::seconds(0.04f);
    }
}

}  // namespace game
