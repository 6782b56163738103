/*
 * Runs a fuel tank that is burnt while boosting and refilled over time, and keeps the bar, the
 * effects and the vehicle controller in step with it. Enabling links the controller and its button
 * signals, and start then reads the fitted tier through that controller and fills the tank. The
 * button handlers and the air-time setter only change flags and timers; the fuel itself moves in
 * update, which burns, then refills or waits, then samples for the report.
 */
#include "game/race/NitroBoost.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/garage/CarSpecs.h"
#include "game/race/NitroColorImages.h"
#include "game/race/NitroEffect.h"

namespace game {

namespace {
// The search begins at the given transform itself and climbs, so the nearest controller wins; null
// means none was found up to the root.
engine::VehicleController* controllerAbove(engine::Transform* t) {
    for (; t; t = t->parent())
        if (auto* vc = t->gameObject().getComponent<engine::VehicleController>()) return vc;
    return nullptr;
}
}  // namespace

// Fuel, timers, flags and the sample list keep their defaults here, so a copy begins with an empty
// tank until its own start fills it.
NitroBoost::NitroBoost(const NitroBoost& o)
    : engine::Component(o),
      showsBar(o.showsBar),
      maxValue(o.maxValue),
      refillValue(o.refillValue),
      consumeValue(o.consumeValue),
      secondsBeforeNitroRefill(o.secondsBeforeNitroRefill),
      sampleInterval(o.sampleInterval) {}

void NitroBoost::awake() {
    // no nitro in the garage
    if (engine::SceneManager::activeScene().name() == "MainMenu") gameObject().setActive(false);
}

void NitroBoost::start() {
    // the nitro tier the player fitted (CarSpecs has applied the saved items by now)
    if (auto* specs = controller ? controller->getComponent<CarSpecs>() : nullptr) {
        // A base value of 0 or less leaves the component's own setting in place. The saved amount
        // is added to the base, so a base of 50 with 10 saved gives 60.
        if (specs->baseNitroCapacity > 0) maxValue = specs->baseNitroCapacity + specs->savedMaxNitro;
        if (specs->baseNitroRefillValue > 0)
            refillValue = specs->baseNitroRefillValue + specs->savedMaxNitroRefill;
    }
    if (maxValue == 0 || refillValue == 0)
        engine::Log::error("Nitro Max value veya refill value sıfır olamaz");
    if (!nitroSlider && showsBar)
        if (auto* s = engine::GameObject::find("NitroSlider"))
            nitroSlider = s->getComponent<engine::ui::Slider>();
    if (nitroSlider && !nitroFillImage)
        if (auto* fill = nitroSlider->fillRect.get())
            nitroFillImage = fill->gameObject().getComponent<engine::ui::Image>();
    currentNitroValue = maxValue;
    airTimeMultiplier = refillValue * 4;
    showTank();
    tankSeries.clear();
    tankSeries.emplace_back(0.0f, currentNitroValue);
}

void NitroBoost::onEnable() {
    if (!controller) controller = controllerAbove(&transform());
    if (!nitroEffect) nitroEffect = getComponent<NitroEffect>();
    // the car's own boost control: the player's and an AI driver's go through the same tank
    if (controller) {
        // The lambdas capture this, so both subscriptions have to be dropped in onDisable.
        down_ = controller->onNitroButtonDown.subscribe([this] { NitroBottonDown(); });
        up_ = controller->onNitroButtonUp.subscribe([this] { NitroButtonUp(); });
    }
}

void NitroBoost::onDisable() {
    down_.reset();
    up_.reset();
}

// A press on an empty tank still starts the effect; the next update finds no fuel and switches it
// off again.
void NitroBoost::NitroBottonDown() {
    if (nitroEffect) nitroEffect->NitroOn();
    isNitroActive = true;
}

// Letting go stops a refill in progress and restarts the pause from zero, so repeated short boosts
// keep putting the refill off.
void NitroBoost::NitroButtonUp() {
    if (nitroEffect) nitroEffect->NitroOff();
    isNitroActive = false;
    isRefilling = false;
    timeCounter = 0;
}

// Sets the refill going at once and marks the pause as already served. On a full tank the next
// update clears the bonus again.
void NitroBoost::AirTimeBonus(float v) {
    isRefilling = true;
    airTimeBonus = v;
    timeCounter = secondsBeforeNitroRefill;
}

// With the default values a full tank burns for 50 / 25 = 2 s, and an empty one needs 50 / 2 = 25
// s to refill once the pause is over.
void NitroBoost::update() {
    const float dt = engine::Time::deltaTime();
    if (isNitroActive) {
        if (currentNitroValue > 0) {
            if (controller) controller->nitroAvailable = true;
            // While an air-time bonus is pending the boost costs no fuel, yet the time still
            // counts as boosted.
            if (airTimeBonus <= 0) {
                // the last step burns what is left, so the tank never reads below empty
                const float burnt = std::min(dt * consumeValue, currentNitroValue);
                currentNitroValue -= burnt;
                nitroUsed += burnt;
                showTank();
            }
            secondsBoosted += dt;
        } else {
            if (controller) controller->nitroAvailable = false;
            if (nitroEffect) nitroEffect->NitroOff();
            isNitroActive = false;
        }
    }
    if (currentNitroValue < maxValue) {
        if (isRefilling) {
            refill(dt);
        } else if (timeCounter < secondsBeforeNitroRefill) {
            timeCounter += dt;
        } else {
            isRefilling = true;
            timeCounter = 0;
        }
    } else {
        isRefilling = false;
        airTimeBonus = 0;
    }
    sample(dt);
}

void NitroBoost::refill(float dt) {
    currentNitroValue += dt * refillValue + airTimeBonus * airTimeMultiplier;
    // The bonus lasts until the tank is full; then it is cleared and the bar returns to its normal
    // colour.
    if (airTimeBonus > 0 && currentNitroValue < maxValue) {
        if (nitroFillImage) nitroFillImage->color = NitroColorImages::bonusColorImage;
    } else {
        airTimeBonus = 0;
        if (nitroFillImage) nitroFillImage->color = NitroColorImages::originalColorImage;
    }
    showTank();
}

void NitroBoost::showTank() {
    if (nitroSlider && maxValue > 0) nitroSlider->setValueWithoutNotify(currentNitroValue / maxValue);
}

void NitroBoost::sample(float dt) {
    sampleClock_ += dt;
    sinceSample_ += dt;
    // The small tolerance lets a rounded sum such as 0.49995 count as 0.5 instead of slipping a
    // frame. Each entry stores the real clock, since samples can lie further apart than the
    // interval.
    if (sinceSample_ + 1e-4f < sampleInterval) return;
    sinceSample_ = 0;
    tankSeries.emplace_back(sampleClock_, currentNitroValue);
}

}  // namespace game
