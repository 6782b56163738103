/*
 * Derives player records from the shipped garage and extends saved ones when the garage has grown.
 * A new user gets one owned flag and one unclicked mark per item. For a returning user, stored
 * cars and items are matched to shipped ones by position, never by name, so existing entries stay
 * as they are and missing ones are added at the end. Reordering or inserting in the shipped data
 * would therefore attach old flags to the wrong car or item.
 */
#include "game/data/CarJsonManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"

namespace game {

using engine::Log;

const CarCatalog& CarJsonManager::Catalog() {
    // Loads on first use; a catalogue that was filled in beforehand is used as it is.
    if (catalog.cars.empty()) catalog = CarCatalog::load(engine::Application::contentPath());
    return catalog;
}

bool CarJsonManager::IsThereAnyFreeItems(int sumOfUnlocked, const std::string& carName, tuneTypeEnum type) {
    if (sumOfUnlocked == 0)
        Log::error(carName + " has no free (unlocked) items for " + std::string(enumName(type)));
    return false;
}

CarData CarJsonManager::GetCarData(const ShippedCar& car) {
    CarData d;
    d.name = car.name;
    d.carUnlockValue = car.isCarFree;
    for (auto type : kTuneTypesInEnumOrder) {
        int sum = 0;
        auto& list = d.GetTuneTypeDict(type);
        for (auto& item : car.catalogue(type)) {
            list.push_back(item.unlocked);
            sum += item.unlocked;
        }
        IsThereAnyFreeItems(sum, car.name, type);
    }
    return d;
}

CarsUnclickedTuneItemData CarJsonManager::GetUnclickedTuneItemData(const ShippedCar& car) {
    CarsUnclickedTuneItemData d;
    d.name = car.name;
    d.isCarSeen = 0;
    for (auto type : kTuneTypesInEnumOrder) {
        auto& list = d.GetTuneTypeDict(type);
        // The mark is the reverse of ownership: unlocked values 1, 0, 0 give marks 0, 1, 1.
        for (auto& item : car.catalogue(type)) list.push_back(item.unlocked != 1 ? 1 : 0);
    }
    return d;
}

CarsAllData CarJsonManager::NewUserCarRecords() {
    CarsAllData all;
    for (auto& car : Catalog().cars) all.cars.push_back(GetCarData(car));
    return all;
}

AllCarsUnclickedTuneItemData CarJsonManager::NewUserUnclickedRecords() {
    AllCarsUnclickedTuneItemData all;
    for (auto& car : Catalog().cars) all.carListForUnclickedItems.push_back(GetUnclickedTuneItemData(car));
    return all;
}

std::string CarJsonManager::GetNewUserCarJson() {
    CarsAllData cars = NewUserCarRecords();
    // Only the car records are returned, so the matching unclicked record has to be saved here.
    SaveManager::SaveUnclickedTuneItems(NewUserUnclickedRecords());
    Log::info("------json bitti");
    return cars.toJson();
}

std::array<std::string, 2> CarJsonManager::AddNewItemsToSavedCarJson(const std::string& storedCarJson) {
    const auto& shipped = Catalog().cars;
    CarsAllData cars;
    try {
        cars = CarsAllData::fromJson(storedCarJson);
    } catch (const RecordFormatError& e) {
        // The profile load checks this text first; a text that still fails is kept, not merged into.
        GameProgress::keepUnreadable("GameDataPrefs.CarJson", storedCarJson, e.what());
        // With no stored cars left, the first loop below does nothing and the second builds every
        // shipped car as new.
        cars = CarsAllData{};
    }
    // A missing or unreadable unclicked-items record is rebuilt from the cars as shipped.
    AllCarsUnclickedTuneItemData unclicked = SaveManager::GetUnclickedTuneItems();
    auto& marks = unclicked.carListForUnclickedItems;

    if (cars.cars.size() > shipped.size())
        Log::error("car records hold " + std::to_string(cars.cars.size()) + " cars, the garage ships " +
                   std::to_string(shipped.size()) + "; the extra records are kept as they are");
    for (std::size_t i = 0; i < cars.cars.size() && i < shipped.size(); ++i) {
        const ShippedCar& car = shipped[i];
        // Earlier passes have filled the places before i, so the appended entry lands exactly at
        // i.
        if (marks.size() <= i) marks.push_back(GetUnclickedTuneItemData(car));
        Log::info(marks[i].isCarSeen == 1 ? "isCarSeen==1" : "isCarSeen==0");
        for (auto type : kTuneTypesInEnumOrder) {
            auto& owned = cars.cars[i].GetTuneTypeDict(type);
            auto& unseen = marks[i].GetTuneTypeDict(type);
            const auto& items = car.catalogue(type);
            const std::string typeName(enumName(type));
            // a mark list shorter than the owned list is padded (no mark for what the player had),
            // so each new item's mark lands at its own place
            if (unseen.size() < owned.size()) unseen.resize(owned.size(), 0);
            // Example: 3 owned flags, 2 marks and 5 shipped items. The marks are padded to 3, then
            // k = 3 and k = 4 each append a flag and a mark, leaving 5 of both. If the owned list
            // is already as long as the shipped one or longer, nothing is added or cut.
            for (std::size_t k = owned.size(); k < items.size(); ++k) {
                Log::warning("Update sonrası mevcut " + car.name + " aracına eklenen " + typeName +
                             " özelliği:");
                owned.push_back(items[k].unlocked);
                // A mark list that already reaches past k, such as one just rebuilt from the
                // shipped car, keeps its own value here.
                if (unseen.size() == k) unseen.push_back(1);
                Log::error(typeName + std::to_string(k));
            }
        }
    }
    // Starts at the first shipped car without a record; i is set once, so the growing list does
    // not shift it.
    for (std::size_t i = cars.cars.size(); i < shipped.size(); ++i) {
        cars.cars.push_back(GetCarData(shipped[i]));
        if (marks.size() <= i) marks.push_back(GetUnclickedTuneItemData(shipped[i]));
        Log::warning("Update sonrası eklenen araba: " + shipped[i].name);
    }
    std::string unclickedJson = unclicked.toJson();
    Log::info("------Updated game sonrası json bitti");
    Log::warning("allCarsUnclickedTuneItemData:" + unclickedJson);
    return {cars.toJson(), unclickedJson};
}

}  // namespace game
