#pragma once
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "game/data/CarCatalog.h"
#include "game/data/CarRecords.h"

namespace game {

// Builds the car records and the unclicked-items record from the cars as shipped, and grows
// stored records with cars and items an update adds. On the object "VehicleList".
class CarJsonManager : public engine::Component {
  public:
    CarCatalog catalog;  // design data; loaded from content/ when left empty

    const CarCatalog& Catalog();

    std::string GetNewUserCarJson();
    CarData GetCarData(const ShippedCar& car);
    CarsUnclickedTuneItemData GetUnclickedTuneItemData(const ShippedCar& car);
    bool IsThereAnyFreeItems(int sumOfUnlocked, const std::string& carName, tuneTypeEnum type);
    // [merged car records, merged unclicked-items record]
    std::array<std::string, 2> AddNewItemsToSavedCarJson(const std::string& storedCarJson);

    // Both records for every car as shipped.
    CarsAllData NewUserCarRecords();
    AllCarsUnclickedTuneItemData NewUserUnclickedRecords();
};

}  // namespace game
