#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/core/Enums.h"
#include "game/data/CarCatalog.h"

namespace game::garage {

// Why a purchase did not go ahead; on any refusal nothing is charged, saved or fitted.
enum class Refusal {
    None,
    NotEnoughCoins,  // the balance is below the price
    LockedByLevel,   // the pilot level is below the car's unlockAtLevel
    AlreadyOwned,
    NotOwned,  // tuning or choosing a car the player does not own
    MaxedOut,  // no next tier
    NoSuchItem,
};
const char* refusalName(Refusal r);

// Buying and choosing cars and items on the stored car records: each purchase checks, spends coins
// through CoinManager (SaveManager when there is none) and saves the records at once.
class GaragePurchases {
  public:
    explicit GaragePurchases(CarCatalog catalog);
    static GaragePurchases shipped();  // content/garage/cars.json

    const CarCatalog& catalog() const { return catalog_; }
    bool isCarOwned(int carId) const;
    // Pilot level below the car's level, unless the developer switch unlockAllCars is on.
    bool IsCarLockedAtCurrentPilotLevel(int carId) const;

    Refusal BuyCar(int carId);
    // The car that races: an owned car only; saved as "LastPlayedCar".
    Refusal SelectCar(int carId);
    // The next tier of a performance category (Engine, Transmision, Brake, Nitro, Control).
    Refusal BuyNextTier(int carId, tuneTypeEnum type);
    // Fit cosmetic items (category, item index); pays for those the car does not own yet. Choosing
    // only owned items just saves the selection.
    Refusal BuyCosmetics(int carId, const std::vector<std::pair<tuneTypeEnum, int>>& items);
    // What BuyCosmetics would charge.
    int CosmeticsPrice(int carId, const std::vector<std::pair<tuneTypeEnum, int>>& items) const;

  private:
    CarCatalog catalog_;
    bool validCar(int carId) const;
    static bool canPay(int price);
    static void pay(int price);
};

}  // namespace game::garage
