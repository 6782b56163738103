/*
 * Applies the garage's purchase rules to the saved car records. Each operation first goes through
 * its checks, returning a Refusal before anything changes, then pays, updates and saves the
 * records, raises events and flushes to the device. The records are edited in a local copy, so a
 * change counts only once it is handed back to SaveManager. The catalogue supplies prices and
 * levels and is not modified here.
 */
#include "game/garage/GaragePurchases.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/DebugModeControl.h"
#include "game/core/EventManager.h"
#include "game/data/CarRecords.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageManager.h"
#include "game/progression/CoinManager.h"

namespace game::garage {

namespace {
// A purchase reaches the device before the player sees it done: a kill right after loses nothing.
void commit() {
    engine::Prefs::flushAll();
}
}  // namespace

const char* refusalName(Refusal r) {
    switch (r) {
        case Refusal::None:
            return "none";
        case Refusal::NotEnoughCoins:
            return "not enough coins";
        case Refusal::LockedByLevel:
            return "locked by pilot level";
        case Refusal::AlreadyOwned:
            return "already owned";
        case Refusal::NotOwned:
            return "car not owned";
        case Refusal::MaxedOut:
            return "maxed out";
        case Refusal::NoSuchItem:
            return "no such item";
    }
    // Reached only by a value outside the enumerators. With no default case, compilers can warn
    // when a new Refusal lacks its text.
    return "?";
}

GaragePurchases::GaragePurchases(CarCatalog catalog) : catalog_(std::move(catalog)) {}

GaragePurchases GaragePurchases::shipped() {
    return GaragePurchases(CarCatalog::load(engine::Application::contentPath()));
}

// The id must exist in both the catalogue and the saved records, because the purchase methods
// index both without further checks.
bool GaragePurchases::validCar(int carId) const {
    return carId >= 0 && carId < static_cast<int>(catalog_.cars.size()) &&
           carId < static_cast<int>(SaveManager::GetCarJsonData().cars.size());
}

// Only the value 1 counts as owned, and an id outside the records is simply not owned.
bool GaragePurchases::isCarOwned(int carId) const {
    auto data = SaveManager::GetCarJsonData();
    return carId >= 0 && carId < static_cast<int>(data.cars.size()) && data.cars[carId].carUnlockValue == 1;
}

// Indexes the catalogue directly, so the id must be valid already; BuyCar calls validCar first.
bool GaragePurchases::IsCarLockedAtCurrentPilotLevel(int carId) const {
    if (DebugModeControl::Instance && DebugModeControl::Instance->UnlockAllCars()) return false;
    return Prerequirements::IsItemLockedAtCurrentPilotLevel(catalog_.cars[carId].unlockAtLevel);
}

// canPay and pay choose between CoinManager and SaveManager by the same test, so the balance that
// is checked is the one that is charged. Keep the two in step.
bool GaragePurchases::canPay(int price) {
    if (auto* c = CoinManager::Instance()) return c->isItemBuyable(price);
    return SaveManager::GetTotalCoin() >= price;
}
void GaragePurchases::pay(int price) {
    if (auto* c = CoinManager::Instance())
        c->Buy(price);
    else
        SaveManager::AddCoins(-price);
}

// The order of checks decides which reason the player gets: a car that is both locked and too
// expensive reports LockedByLevel. Nothing is spent until all of them pass.
Refusal GaragePurchases::BuyCar(int carId) {
    if (!validCar(carId)) return Refusal::NoSuchItem;
    if (isCarOwned(carId)) return Refusal::AlreadyOwned;
    if (IsCarLockedAtCurrentPilotLevel(carId)) return Refusal::LockedByLevel;
    const int price = catalog_.cars[carId].coinsToUnlock;
    if (!canPay(price)) return Refusal::NotEnoughCoins;
    pay(price);
    SaveManager::SaveCarLockValueJson(carId);
    // Fetched after the unlock is saved, so that listeners and the check for a full garage work on
    // records that include this car.
    auto data = SaveManager::GetCarJsonData();
    EventManager::CarsAllDataChanged(data);
    EventManager::PurchaseCar_Quest(catalog_.cars[carId].unlockAtLevel);
    bool all = true;
    for (const auto& c : data.cars) all = all && c.carUnlockValue != 0;
    if (all) engine::Log::warning("ALL CARS UNLOCKED");
    commit();
    return Refusal::None;
}

Refusal GaragePurchases::SelectCar(int carId) {
    if (!validCar(carId)) return Refusal::NoSuchItem;
    if (!isCarOwned(carId)) return Refusal::NotOwned;
    // The static index serves the running game and the saved value the next start, so both are set
    // together.
    GarageManager::setCarIndex(carId);
    SaveManager::SaveLastPlayedCar(carId);
    commit();
    return Refusal::None;
}

Refusal GaragePurchases::BuyNextTier(int carId, tuneTypeEnum type) {
    if (!validCar(carId)) return Refusal::NoSuchItem;
    // Cosmetics have no tiers to climb; they are picked by index through BuyCosmetics.
    if (type == tuneTypeEnum::Color || type == tuneTypeEnum::Wheel || type == tuneTypeEnum::Decal ||
        type == tuneTypeEnum::FrontDecal)
        return Refusal::NoSuchItem;
    auto data = SaveManager::GetCarJsonData();
    auto& car = data.cars[carId];
    if (car.carUnlockValue != 1) return Refusal::NotOwned;
    const auto& items = catalog_.cars[carId].catalogue(type);
    // The next tier follows from the fitted one, not from the owned list. With 4 items and tier 2
    // fitted, next is 3 and can be bought; with tier 3 fitted, next is 4 and the answer is
    // MaxedOut.
    const int next = car.selectedItemsDict[type] + 1;
    if (next >= static_cast<int>(items.size())) return Refusal::MaxedOut;
    const int price = items[next].price;
    if (!canPay(price)) return Refusal::NotEnoughCoins;
    // A free tier skips the payment but is still fitted, saved and reported as a purchase.
    if (price > 0) pay(price);
    car.selectedItemsDict[type] = next;
    auto& owned = car.GetTuneTypeDict(type);
    if (next < static_cast<int>(owned.size())) owned[next] = 1;
    SaveManager::SaveCarJsonData(data);
    EventManager::CarsAllDataChanged(data);
    EventManager::PurchasePerformance_Quest(1);
    commit();
    return Refusal::None;
}

int GaragePurchases::CosmeticsPrice(int carId, const std::vector<std::pair<tuneTypeEnum, int>>& items) const {
    if (!validCar(carId)) return 0;
    const auto data = SaveManager::GetCarJsonData();
    const auto& car = data.cars[carId];
    int total = 0;
    for (auto [type, index] : items) {
        const auto& cat = catalog_.cars[carId].catalogue(type);
        const auto& owned = car.GetTuneTypeDict(type);
        // An unknown index adds nothing here, whereas BuyCosmetics refuses the whole list for it.
        if (index < 0 || index >= static_cast<int>(cat.size())) continue;
        // An item beyond the end of the owned list counts as not owned and is charged.
        const bool isOwned = index < static_cast<int>(owned.size()) && owned[index] == 1;
        if (!isOwned) total += cat[index].price;
    }
    return total;
}

Refusal GaragePurchases::BuyCosmetics(int carId, const std::vector<std::pair<tuneTypeEnum, int>>& items) {
    if (!validCar(carId)) return Refusal::NoSuchItem;
    auto data = SaveManager::GetCarJsonData();
    auto& car = data.cars[carId];
    if (car.carUnlockValue != 1) return Refusal::NotOwned;
    // The whole list is checked before any payment, so one bad entry refuses the purchase and no
    // part of it is fitted.
    for (auto [type, index] : items) {
        const bool cosmetic = type == tuneTypeEnum::Color || type == tuneTypeEnum::Wheel ||
                              type == tuneTypeEnum::Decal || type == tuneTypeEnum::FrontDecal;
        if (!cosmetic || index < 0 || index >= static_cast<int>(catalog_.cars[carId].catalogue(type).size()))
            return Refusal::NoSuchItem;
    }
    // Priced from the stored records, which still show the old ownership at this point. An owned
    // colour with an unowned wheel at 500 comes to 500.
    const int total = CosmeticsPrice(carId, items);
    if (total > 0 && !canPay(total)) return Refusal::NotEnoughCoins;
    if (total > 0) pay(total);
    int bought = 0;
    for (auto [type, index] : items) {
        auto& owned = car.GetTuneTypeDict(type);
        if (index < static_cast<int>(owned.size()) && owned[index] != 1) {
            owned[index] = 1;
            ++bought;
        }
        // Fitted whether newly bought or already owned. If a category appears twice, the later
        // entry stays fitted.
        car.selectedItemsDict[type] = index;
    }
    SaveManager::SaveCarJsonData(data);
    EventManager::CarsAllDataChanged(data);
    // Refitting owned items costs nothing and raises no quest event, though the new selection is
    // still saved and announced.
    if (total > 0) EventManager::PurchaseCustomization_Quest(bought);
    commit();
    return Refusal::None;
}

}  // namespace game::garage
