/*
 * Holds one car's upgrade catalogues and applies the chosen items to its materials, vehicle
 * controller and wheels. Configuring fills the lists and value ranges first, then takes each
 * range's minimum as the base and stores every performance tier as a difference from it. Applying
 * an item adds its difference to the base and writes the sum to the car, so choices replace each
 * other instead of piling up. The car's parts are looked up once, on first need. On waking in a
 * race, the selections in the saved profile are applied slot by slot.
 */
#include "game/garage/CarSpecs.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/content/CarBody.h"
#include "game/content/CarTemplates.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/data/CarCatalog.h"
#include "game/data/CarRecords.h"
#include "game/data/SaveManager.h"
#include "game/garage/DecalTextures.h"

namespace game {

// Reaching the level is enough: an item for level 5 is locked at level 4 and open at level 5.
bool Prerequirements::IsItemLockedAtCurrentPilotLevel(int level) {
    return SaveManager::GetLevel() < level;
}

namespace {

// Body colours of the colour catalogue where the catalogue gives none: item 0 is the car's own paint.
const engine::vec4 kPalette[] = {
    {0.85f, 0.08f, 0.08f, 1}, {0.08f, 0.3f, 0.85f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.08f, 0.08f, 0.1f, 1},
    {0.95f, 0.75f, 0.05f, 1}, {0.1f, 0.6f, 0.2f, 1},   {0.55f, 0.1f, 0.7f, 1},   {0.6f, 0.62f, 0.65f, 1},
};

}  // namespace

TuneCatalogue& CarSpecs::catalogue(tuneTypeEnum t) {
    // Casting const away is allowed here because this overload runs on a non-const object; it lets
    // both versions share one switch.
    return const_cast<TuneCatalogue&>(static_cast<const CarSpecs*>(this)->catalogue(t));
}
const TuneCatalogue& CarSpecs::catalogue(tuneTypeEnum t) const {
    switch (t) {
        case tuneTypeEnum::Engine:
            return carEngines;
        case tuneTypeEnum::Transmision:
            return carTransmisions;
        case tuneTypeEnum::Brake:
            return carBrakes;
        case tuneTypeEnum::Color:
            return carColors;
        case tuneTypeEnum::Wheel:
            return carWheels;
        case tuneTypeEnum::Decal:
            return carDecals;
        case tuneTypeEnum::Nitro:
            return carNitros;
        case tuneTypeEnum::FrontDecal:
            return carFrontDecals;
        case tuneTypeEnum::Control:
            return carTirePerformances;
    }
    // Reached only by a value outside the enum; the function still has to return a valid
    // reference.
    return carEngines;
}

// Can be run again on the same car, since each list is emptied before it is refilled. It sets up
// data only; nothing is written to materials or the controller until an item is applied.
void CarSpecs::configure(const ShippedCar& shipped, const content::CarDesign& design) {
    coinsToUnlock = shipped.coinsToUnlock;
    isCarFree = shipped.isCarFree;
    prerequirements.unlockAtLevel = shipped.unlockAtLevel;
    bonus = shipped.bonus;
    for (auto t : kTuneTypesInEnumOrder) {
        auto& c = catalogue(t);
        c.tuneEnum = t;
        c.list.clear();
        int i = 0;
        for (const auto& s : shipped.catalogue(t)) {
            TuneBase item;
            item.price = s.price;
            item.unlocked = s.unlocked;
            item.prerequirements.unlockAtLevel = s.unlockAtLevel;
            item.bonus = s.bonus;
            // Item 1 takes the first palette colour and item 8 the last of the eight; item 9 wraps
            // round to the first again.
            if (t == tuneTypeEnum::Color)
                item.carColor = i == 0 ? design.color : kPalette[(i - 1) % std::size(kPalette)];
            if (t == tuneTypeEnum::Wheel) item.mainImage = garage::wheelTexture(i);
            // Item 0 gets no picture and keeps its default placement, which makes it the plain
            // choice. The other items use the same picture for both sides.
            if (t == tuneTypeEnum::Decal && i > 0) {
                item.decalImage = garage::sideDecalTexture(i);
                item.decalImage2 = item.decalImage;
                item.decalTile = 1;
            }
            if (t == tuneTypeEnum::FrontDecal && i > 0) {
                item.decalImage = garage::frontDecalTexture(i);
                item.decalOffsetYRight = -content::kHoodDecalV;  // on the hood's square of the body
            }
            c.list.push_back(item);
            ++i;
        }
    }
    carEngines.minValue = design.engine.min;
    carEngines.maxValue = design.engine.max;
    carTransmisions.minValue = design.transmission.min;
    carTransmisions.maxValue = design.transmission.max;
    carTransmisions.minGearShiftDelay = design.gearShiftDelayRange.min;
    carTransmisions.maxGearShiftDelay = design.gearShiftDelayRange.max;
    carBrakes.minValue = design.brake.min;
    carBrakes.maxValue = design.brake.max;
    carNitros.minCapacitiyValue = design.nitroCapacity.min;
    carNitros.maxCapacitiyValue = design.nitroCapacity.max;
    carNitros.minRefillValue = design.nitroRefill.min;
    carNitros.maxRefillValue = design.nitroRefill.max;
    carTirePerformances.minValue = design.tires.min;
    carTirePerformances.maxValue = design.tires.max;
    // The ranges must be in place before the bases are taken from them, and the lists must be full
    // before the tiers are spread, because the step size depends on the number of items.
    setBaseValues();
    SetTuneUpgradeValues();
}

// The bases are the low ends of the ranges. Tier differences are measured from the same low ends,
// so base plus difference lands inside the range.
void CarSpecs::setBaseValues() {
    baseSpeed = carEngines.minValue;
    baseTorque = carTransmisions.minValue;
    baseGearShiftDelay = carTransmisions.minGearShiftDelay;
    baseBrake = carBrakes.minValue;
    baseNitroCapacity = carNitros.minCapacitiyValue;
    baseNitroRefillValue = carNitros.minRefillValue;
    baseTirePerformance = carTirePerformances.minValue;
}

void CarSpecs::findParts() {
    // The setters call this themselves, so they also work before the component has woken. Parts
    // added or swapped after the first call are not noticed.
    if (found_) return;
    found_ = true;
    carName = gameObject().name;
    // Instantiated copies carry this suffix, seven characters long: "Car_2(Clone)" becomes
    // "Car_2".
    if (auto p = carName.find("(Clone)"); p != std::string::npos) carName.erase(p, 7);
    controller = gameObject().getComponent<engine::VehicleController>();
    carBodyMaterial.reset();
    // Materials are recognised by a piece of their name. The search does not stop at a hit, so the
    // last matching one is kept.
    if (auto* body = transform().find("Chassis/Body"))
        if (auto* r = body->gameObject().getComponent<engine::MeshRenderer>())
            for (auto& m : r->materials)
                if (m && m->name.find("bodycolor") != std::string::npos) carBodyMaterial = m;
    // Despite the suffix this gathers the tyre materials of all four wheels, in the order of the
    // names below. A missing wheel is skipped, which moves the later ones forward.
    carWheelMaterial_FL.clear();
    for (const char* w : {"Wheels/FrontLeft", "Wheels/FrontRight", "Wheels/RearLeft", "Wheels/RearRight"}) {
        auto* t = transform().find(w);
        if (!t) continue;
        for (auto* r : t->gameObject().getComponentsInChildren<engine::MeshRenderer>())
            for (auto& m : r->materials)
                if (m && m->name.find("wheeltyre") != std::string::npos) carWheelMaterial_FL.push_back(m);
    }
    wheelCollider = gameObject().getComponentsInChildren<engine::WheelCollider>();
    // Base friction is recorded only when the counts differ. Values already held are kept, so a
    // multiplier that has been scaled by a tyre upgrade is not mistaken for the base.
    if (wheelBaseFriction.size() != wheelCollider.size()) {
        wheelBaseFriction.clear();
        for (auto* w : wheelCollider) wheelBaseFriction.push_back(w->frictionMultiplier);
    }
}

void CarSpecs::awake() {
    findParts();
    // A missing name is only logged. Dressing can go on, since the profile is looked up by id and
    // not by name.
    if (carName.empty()) engine::Log::error("Arabaya CarSpecs üzer,nden isim ver");
    // Without the start-up scene's profile the template's values stand; the garage dresses its
    // display car itself.
    gameStartedFromLoginScreen = engine::GameObject::find("GoogleSaveManager") != nullptr;
    const std::string& scene = engine::SceneManager::activeScene().name();
    // All conditions must hold: the car asks for it, the start-up object exists, and the scene is
    // neither the main menu nor the garage.
    if (dressFromProfile && gameStartedFromLoginScreen && scene != "MainMenu" && scene != kGarageScene)
        SetToSavedTuneItemsInGame();
}

void CarSpecs::SetToSavedTuneItemsInGame() {
    SetToSavedTuneItems(SaveManager::GetCarJsonData());
}

// Even steps across the range, given as a distance from the minimum. With 100 to 160 and four
// items, index 1 gives 60 * 1 / 3 = 20 and index 3 gives the full 60. A list of fewer than two
// items has no steps, and the early return also avoids dividing by zero.
float CarSpecs::GetTunePerformanceUpgradeValue(float minValue, float maxValue, int size, int index) {
    if (size < 2) return 0.0f;
    return (maxValue - minValue) * static_cast<float>(index) / static_cast<float>(size - 1);
}

void CarSpecs::SetTuneUpgradeValues() {
    // single precision, as the tiers are shown: (max - min) * i / (n - 1); item 0 keeps its own value
    auto spread = [](std::vector<TuneBase>& list, float lo, float hi, float TuneBase::*field) {
        const int n = static_cast<int>(list.size());
        for (int i = 1; i < n; ++i) list[i].*field = GetTunePerformanceUpgradeValue(lo, hi, n, i);
    };
    spread(carEngines.list, carEngines.minValue, carEngines.maxValue, &TuneBase::speedDiff);
    spread(carBrakes.list, carBrakes.minValue, carBrakes.maxValue, &TuneBase::brakeDiff);
    spread(carTransmisions.list, carTransmisions.minValue, carTransmisions.maxValue, &TuneBase::torqueDiff);
    // A range may also run downwards: from 0.4 to 0.1 over four items the differences are about
    // -0.1, -0.2 and -0.3, and adding them to the base still ends at 0.1.
    spread(carTransmisions.list, carTransmisions.minGearShiftDelay, carTransmisions.maxGearShiftDelay,
           &TuneBase::gearShiftDelayDiff);
    spread(carNitros.list, carNitros.minCapacitiyValue, carNitros.maxCapacitiyValue, &TuneBase::capacityDiff);
    spread(carNitros.list, carNitros.minRefillValue, carNitros.maxRefillValue, &TuneBase::refillDiff);
    spread(carTirePerformances.list, carTirePerformances.minValue, carTirePerformances.maxValue,
           &TuneBase::frictionDiff);
}

// Exact halves show the rule: 1.25 becomes 12.5, then 12, giving 1.2, while 1.75 becomes 17.5,
// then 18, giving 1.8.
double CarSpecs::Round(double value) {
    // one decimal, halves to even; nearbyint rounds to even in the default rounding mode
    return std::nearbyint(value * 10.0) / 10.0;
}

namespace {
template <class T>
const T* at(const std::vector<T>& v, int i) {
    // Gives null for a negative or too large index, so callers can pass saved selections
    // unchecked. The pointer holds only until the list changes.
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[i] : nullptr;
}
}  // namespace

void CarSpecs::SetToSavedColor(int i) {
    findParts();
    // The index is recorded even when no such item exists; the paint then stays as it was.
    carSelectedColor = i;
    if (auto* item = at(carColors.list, i); item && carBodyMaterial)
        carBodyMaterial->setColor("_Color", item->carColor);
}
void CarSpecs::SetToSavedWheels(int i) {
    findParts();
    carSelectedWheel = i;
    auto* item = at(carWheels.list, i);
    if (!item) return;
    // Stops at four materials or sooner if fewer were found; any further ones keep their texture.
    for (std::size_t k = 0; k < carWheelMaterial_FL.size() && k < 4; ++k)
        carWheelMaterial_FL[k]->setTexture("_MainTex", item->mainImage);
}
// Shows a decal without touching the recorded selection; SetToSavedDeccals records it and then
// comes here.
void CarSpecs::SetDeccal(int i) {
    findParts();
    auto* item = at(carDecals.list, i);
    if (!item || !carBodyMaterial) return;
    const float t = item->decalTile;
    const float r = garage::decalAspect(item->decalImage);
    // The picture's aspect corrects the vertical scale. With tile 1 and aspect 2 a regular decal
    // gets (1, 2) on the first layer and (-1, 2) on the second, the minus sign mirroring it for
    // the other side. An irregular one gets (1, -2) and (-1, 2), so its first layer is also
    // flipped vertically.
    engine::vec2 s1 = item->isIrregular ? engine::vec2(t, -t * r) : engine::vec2(t, std::abs(t * r));
    engine::vec2 s2 = item->isIrregular ? engine::vec2(-t, t * r) : engine::vec2(-t, std::abs(t * r));
    auto& m = *carBodyMaterial;
    m.setTexture("_DecalTex", item->decalImage);
    m.setTextureScale("_DecalTex", s1);
    m.setTextureOffset("_DecalTex", {item->decalOffsetXRight, item->decalOffsetYRight});
    m.setTexture("_DecalTex2", item->decalImage2);  // none clears the previous one
    m.setTextureScale("_DecalTex2", s2);
    m.setTextureOffset("_DecalTex2", {item->decalOffsetXLeft, item->decalOffsetYLeft});
}
void CarSpecs::SetFrontDeccal(int i) {
    findParts();
    auto* item = at(carFrontDecals.list, i);
    if (!item || !carBodyMaterial) return;
    const float t = item->decalTile;
    carBodyMaterial->setTexture("_DecalFront", item->decalImage);
    carBodyMaterial->setTextureOffset("_DecalFront", {item->decalOffsetXRight, item->decalOffsetYRight});
    // Regular decals are tiled in width only and keep a vertical scale of 1; irregular ones use
    // the tile value both ways.
    carBodyMaterial->setTextureScale("_DecalFront", {t, item->isIrregular ? t : 1.0f});
}
void CarSpecs::SetToSavedDeccals(int i) {
    carSelectedDeccal = i;
    SetDeccal(i);
}
void CarSpecs::SetToSavedFrontDecals(int i) {
    carSelectedFrontDecal = i;
    SetFrontDeccal(i);
}
void CarSpecs::SetToSavedEngine(int i) {
    findParts();
    carSelectedEngine = i;
    auto* item = at(carEngines.list, i);
    // An index without an item counts as no upgrade, which puts the engine back to its base
    // instead of leaving the previous tier in force.
    savedSpeed = item ? item->speedDiff : 0.0f;
    // The sum is in catalogue units and is converted just before it reaches the controller: base
    // 100 and difference 20 hand 120 to the solver.
    if (controller) controller->topSpeed = SpeedEquationSolver::GetRealSpeed(savedSpeed + baseSpeed);
}
void CarSpecs::SetToSavedTransmision(int i) {
    findParts();
    carSelectedTransmision = i;
    auto* item = at(carTransmisions.list, i);
    savedTorque = item ? item->torqueDiff : 0.0f;
    savedGearShiftDelay = item ? item->gearShiftDelayDiff : 0.0f;
    // Without a controller the values are still stored in the component, so they can be read
    // later.
    if (controller) {
        controller->engineTorque = savedTorque + baseTorque;
        controller->gearShiftDelay = savedGearShiftDelay + baseGearShiftDelay;
    }
}
void CarSpecs::SetToSavedBrake(int i) {
    findParts();
    carSelectedBrake = i;
    auto* item = at(carBrakes.list, i);
    savedMaxBrake = item ? item->brakeDiff : 0.0f;
    if (controller) controller->ABSThreshold = savedMaxBrake + baseBrake;
}
// Only records the two values; no car part is written, which is why the parts lookup is not needed
// here.
void CarSpecs::SetToSavedNitro(int i) {
    carSelectedNitro = i;
    auto* item = at(carNitros.list, i);
    savedMaxNitro = item ? item->capacityDiff : 0.0f;
    savedMaxNitroRefill = item ? item->refillDiff : 0.0f;
}
void CarSpecs::SetToSavedTirePerformance(int i) {
    findParts();
    carSelectedTirePerformance = i;
    auto* item = at(carTirePerformances.list, i);
    savedMaxTirePerformance = item ? item->frictionDiff : 0.0f;
    // The factor is rounded to one decimal: base 1.0 plus 0.25 is 1.25, which becomes 1.2, and a
    // wheel with base friction 2.0 ends at 2.4.
    const float f = static_cast<float>(
        Round(static_cast<double>(baseTirePerformance) + static_cast<double>(savedMaxTirePerformance)));
    // Scaling starts from the recorded base friction and not from the wheel's current value, so
    // applying tyres repeatedly does not multiply the effect. The lookup guarantees that both
    // lists have the same length.
    for (std::size_t k = 0; k < wheelCollider.size(); ++k)
        wheelCollider[k]->frictionMultiplier = wheelBaseFriction[k] * f;
}

void CarSpecs::SetToSaved(tuneTypeEnum t, int i) {
    switch (t) {
        case tuneTypeEnum::Color:
            SetToSavedColor(i);
            break;
        case tuneTypeEnum::Wheel:
            SetToSavedWheels(i);
            break;
        case tuneTypeEnum::Decal:
            SetToSavedDeccals(i);
            break;
        case tuneTypeEnum::Engine:
            SetToSavedEngine(i);
            break;
        case tuneTypeEnum::Transmision:
            SetToSavedTransmision(i);
            break;
        case tuneTypeEnum::Brake:
            SetToSavedBrake(i);
            break;
        case tuneTypeEnum::Nitro:
            SetToSavedNitro(i);
            break;
        case tuneTypeEnum::FrontDecal:
            SetToSavedFrontDecals(i);
            break;
        case tuneTypeEnum::Control:
            SetToSavedTirePerformance(i);
            break;
    }
}

void CarSpecs::SetToSavedTuneItems(const CarsAllData& carAllData) {
    // The id is the car's position in the profile. A car the profile does not cover keeps its
    // present values.
    if (id < 0 || id >= static_cast<int>(carAllData.cars.size())) return;
    const auto& car = carAllData.cars[id];
    for (auto t : kTuneTypeDictOrder) {
        const auto* sel = car.selectedItemsDict.find(t);
        // A slot with no saved selection is set to item 0, so each slot in the order list is
        // applied and nothing is left over from an earlier dressing.
        SetToSaved(t, sel ? *sel : 0);
    }
    SetToSavedBonuses(car);
}

// Each slot in the order list gets an entry, with item 0 standing in for a missing selection and
// default bonuses for an index outside its list.
OrderedMap<tuneTypeEnum, Bonuses> CarSpecs::SetToSavedBonuses(const CarData& carData) const {
    OrderedMap<tuneTypeEnum, Bonuses> out;
    for (auto t : kTuneTypeDictOrder) {
        const auto* sel = carData.selectedItemsDict.find(t);
        const auto* item = at(catalogue(t).list, sel ? *sel : 0);
        out[t] = item ? item->bonus : Bonuses{};
    }
    return out;
}

// Returns the distance from the base, not the full value; add GetPerformanceBaseValue for the same
// type to get that. Nitro answers with capacity and the transmission with torque, so refill and
// gear-shift delay are not available here. Paint, wheels and decals give 0.
float CarSpecs::GetPerformanceTierValue(tuneTypeEnum t, int tierIndex) const {
    const auto* item = at(catalogue(t).list, tierIndex);
    if (!item) return 0.0f;
    switch (t) {
        case tuneTypeEnum::Engine:
            return item->speedDiff;
        case tuneTypeEnum::Transmision:
            return item->torqueDiff;
        case tuneTypeEnum::Brake:
            return item->brakeDiff;
        case tuneTypeEnum::Nitro:
            return item->capacityDiff;
        case tuneTypeEnum::Control:
            return item->frictionDiff;
        default:
            return 0.0f;
    }
}

// Counterpart of the tier value, with the same choice of figure per type so that the two can be
// added: engine base 100 plus tier 20 gives 120.
float CarSpecs::GetPerformanceBaseValue(tuneTypeEnum t) const {
    switch (t) {
        case tuneTypeEnum::Engine:
            return baseSpeed;
        case tuneTypeEnum::Transmision:
            return baseTorque;
        case tuneTypeEnum::Brake:
            return baseBrake;
        case tuneTypeEnum::Nitro:
            return baseNitroCapacity;
        case tuneTypeEnum::Control:
            return baseTirePerformance;
        default:
            return 0.0f;
    }
}

}  // namespace game
