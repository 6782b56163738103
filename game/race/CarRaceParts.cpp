/*
 * Adds the race parts to a car and places them from its design's measurements. Components and
 * children already there are kept, so a second call doubles nothing; the camera mounts are placed
 * anew on each call, while flames and tank settings are made once, together with the NitroBoost
 * component.
 */
#include "game/race/CarRaceParts.h"

#include "engine/render/ParticleSystem.h"
#include "game/race/AirTimeDetector.h"
#include "game/race/CarTrackEffects.h"
#include "game/race/NitroBoost.h"
#include "game/race/NitroEffect.h"

namespace game {

namespace {
engine::GameObject* childOf(engine::GameObject& parent, const char* name) {
    if (auto* t = parent.transform().find(name)) return &t->gameObject();
    return engine::GameObject::create(name, &parent.transform());
}
}  // namespace

void fitRaceParts(engine::GameObject& car, const content::CarDesign& d, bool player) {
    if (!car.getComponent<AirTimeDetector>()) car.addComponent<AirTimeDetector>();
    if (!car.getComponent<CarTrackEffects>()) car.addComponent<CarTrackEffects>();

    auto* nitro = childOf(car, "NitroBoost");
    if (!nitro->getComponent<NitroBoost>()) {
        // flames out of two exhausts, pointing backwards
        for (float side : {-0.3f, 0.3f}) {
            auto* flame =
                engine::GameObject::create(side < 0 ? "FlameLeft" : "FlameRight", &nitro->transform());
            // For a width of 2 and a length of 4.4 the flames sit 0.3 either side of the middle at
            // z = -2.25, just behind the tail.
            flame->transform().setLocalPosition(
                {side * d.width * 0.5f, d.clearance + 0.25f, -d.length * 0.5f - 0.05f});
            flame->transform().setLocalRotation(engine::math::euler(0, 180, 0));
            engine::ParticleSystem::makeNitroFlame(*flame->addComponent<engine::ParticleSystem>());
        }
        auto* effect = nitro->addComponent<NitroEffect>();
        effect->isPlayer = player;
        auto* tank = nitro->addComponent<NitroBoost>();
        tank->showsBar = player;
        // A design value of 0 or less leaves the tank's own default in place.
        if (d.nitroCapacity.min > 0) tank->maxValue = d.nitroCapacity.min;
        if (d.nitroRefill.min > 0) tank->refillValue = d.nitroRefill.min;
    }

    auto* hood = childOf(car, "HoodCamera");
    // Both mounts follow the car's size: this one sits 0.65 above the body, the wheel mount 0.55
    // outside its right flank.
    hood->transform().setLocalPosition({0, d.clearance + d.bodyHeight + 0.65f, d.length * 0.12f});
    auto* wheel = childOf(car, "WheelCamera");
    wheel->transform().setLocalPosition(
        {d.width * 0.5f + 0.55f, d.wheelRadius + 0.15f, d.wheelBase * 0.5f - 0.2f});
}

}  // namespace game
