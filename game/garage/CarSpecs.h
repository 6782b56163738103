#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Bonuses.h"
#include "game/core/Enums.h"
#include "game/core/OrderedMap.h"

namespace engine {
class Material;
class VehicleController;
class WheelCollider;
}  // namespace engine

namespace game {

class CarsAllData;
class CarData;
struct ShippedCar;
namespace content {
struct CarDesign;
}

// The pilot level from which an item or a car can be bought.
struct Prerequirements {
    int unlockAtLevel = 0;
    int UnlockAtLevel() const { return unlockAtLevel; }
    // True while the profile's pilot level is below `level`.
    static bool IsItemLockedAtCurrentPilotLevel(int level);
    bool IsItemLockedAtCurrentPilotLevel() const { return IsItemLockedAtCurrentPilotLevel(unlockAtLevel); }
};

// One catalogue item. The difference fields belong to the performance categories (set from the
// category's range when the car is created); carColor to colours; the pictures to wheels and decals.
struct TuneBase {
    int price = 0;
    int unlocked = 0;
    std::string mainImage;
    std::string secondImage;
    Prerequirements prerequirements;
    Bonuses bonus;
    // Color
    engine::vec4 carColor{1, 1, 1, 1};
    // Decal / FrontDecal
    std::string decalImage, decalImage2;
    float decalOffsetXRight = 0, decalOffsetYRight = 0, decalOffsetXLeft = 0, decalOffsetYLeft = 0;
    float decalTile = 1;
    bool isIrregular = false;
    // performance differences
    float speedDiff = 0, torqueDiff = 0, gearShiftDelayDiff = 0, brakeDiff = 0, capacityDiff = 0,
          refillDiff = 0, frictionDiff = 0;
};

// A category's items and, for performance categories, the range they span.
struct TuneCatalogue {
    tuneTypeEnum tuneEnum = tuneTypeEnum::Engine;
    float minValue = 0, maxValue = 0;                    // Engine, Transmision (torque), Brake, Control
    float minGearShiftDelay = 0, maxGearShiftDelay = 0;  // Transmision
    float minCapacitiyValue = 0, maxCapacitiyValue = 0;  // Nitro
    float minRefillValue = 0, maxRefillValue = 0;        // Nitro
    std::vector<TuneBase> list;
};

// Everything that makes up one car: identity, price, level, bonus and the nine catalogues. Turns the car's
// saved selection into its look (body colour, tyre texture, decals on the body material) and the
// settings of its vehicle controller.
class CarSpecs : public engine::Component {
  public:
    // design time
    int id = 0;
    int coinsToUnlock = 0;
    int isCarFree = 0;
    Prerequirements prerequirements;
    Bonuses bonus;
    TuneCatalogue carColors, carWheels, carDecals, carFrontDecals, carEngines, carTransmisions, carBrakes,
        carNitros, carTirePerformances;

    int carSelectedColor = 0, carSelectedWheel = 0, carSelectedDeccal = 0, carSelectedEngine = 0,
        carSelectedTransmision = 0, carSelectedBrake = 0, carSelectedNitro = 0,
        carSelectedTirePerformance = 0, carSelectedFrontDecal = 0;

    // found when created
    std::string carName;
    engine::VehicleController* controller = nullptr;
    std::shared_ptr<engine::Material> carBodyMaterial;
    std::vector<std::shared_ptr<engine::Material>> carWheelMaterial_FL;
    std::vector<engine::WheelCollider*> wheelCollider;
    // Each wheel's own friction before the tyre tier: the tier scales it, so a wheel's design
    // (a grippier rear) survives the upgrade. Copied with the car.
    std::vector<float> wheelBaseFriction;

    float baseSpeed = 0, savedSpeed = 0, baseTorque = 0, savedTorque = 0, baseGearShiftDelay = 0,
          savedGearShiftDelay = 0, baseBrake = 0, savedMaxBrake = 0, baseNitroCapacity = 0, savedMaxNitro = 0,
          baseNitroRefillValue = 0, savedMaxNitroRefill = 0, baseTirePerformance = 0,
          savedMaxTirePerformance = 0;

    // Fills the design-time fields from the shipped catalogue and the car's design (ranges, body colour).
    void configure(const ShippedCar& shipped, const content::CarDesign& design);

    TuneCatalogue& catalogue(tuneTypeEnum t);
    const TuneCatalogue& catalogue(tuneTypeEnum t) const;
    const std::vector<TuneBase>& tuneTypeDict(tuneTypeEnum t) const { return catalogue(t).list; }

    void awake() override;
    // A copy finds its own body and wheels (its materials are its own).
    void onCloned(const engine::CloneMap&) override { found_ = false; }

    static constexpr const char* kGarageScene = "Garage";
    bool gameStartedFromLoginScreen = true;
    // False on an opponent: it races its template's items and is never dressed in the player's
    // records for a car of the same name.
    bool dressFromProfile = true;

    void SetToSavedTuneItems(const CarsAllData& carAllData);
    void SetToSavedTuneItemsInGame();
    void SetToSavedColor(int i);
    void SetToSavedWheels(int i);
    void SetToSavedDeccals(int i);
    void SetToSavedFrontDecals(int i);
    void SetToSavedEngine(int i);
    void SetToSavedTransmision(int i);
    void SetToSavedBrake(int i);
    void SetToSavedNitro(int i);
    void SetToSavedTirePerformance(int i);
    void SetToSaved(tuneTypeEnum t, int i);
    void SetDeccal(int i);
    void SetFrontDeccal(int i);
    void SetRearSideDeccal(int) {}
    // The fitted items' bonuses, one entry per category, with the car's own bonus.
    OrderedMap<tuneTypeEnum, Bonuses> SetToSavedBonuses(const CarData& carData) const;

    float GetPerformanceTierValue(tuneTypeEnum t, int tierIndex) const;
    float GetPerformanceBaseValue(tuneTypeEnum t) const;
    static float GetTunePerformanceUpgradeValue(float minValue, float maxValue, int size, int index);
    static double Round(double value);
    void SetTuneUpgradeValues();

    const Bonuses& Bonus() const { return bonus; }
    const Prerequirements& Prerequirement() const { return prerequirements; }

  private:
    bool found_ = false;
    void findParts();
    void setBaseValues();
};

}  // namespace game
