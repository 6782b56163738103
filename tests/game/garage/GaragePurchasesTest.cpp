// Buying and choosing cars and items: coins spent once, records saved at once, and every refusal
// leaving the balance and the stored records exactly as they were.
#include <gtest/gtest.h>

#include "game/data/GameData.h"
#include "game/garage/GarageManager.h"
#include "game/garage/GaragePurchases.h"
#include "tests/game/data/PlayerDataFixture.h"

using namespace game;
using garage::Refusal;

namespace {

// Runs the shop on a started game with the shipped car catalogue in place of the fixture's two
// small cars; the prices in the tests are read from that catalogue.
class GaragePurchasesTest : public testdata::PlayerDataTest {
  protected:
    std::unique_ptr<garage::GaragePurchases> shop;
    void SetUp() override {
        PlayerDataTest::SetUp();
        // Must come before start(), which copies cars into the scene's catalogue. The shop gets
        // the same list, so a car index means the same car in the shop and in the saved records.
        cars = CarCatalog::load(engine::Application::contentPath()).cars;
        start();
        shop = std::make_unique<garage::GaragePurchases>(CarCatalog{cars});
    }
    void give(int coins, int level) {
        // Adds the difference to the present balance, which may be negative, so the balance ends
        // at exactly coins whatever an earlier case left.
        SaveManager::AddCoins(coins - SaveManager::GetTotalCoin());
        SaveManager::SaveLevel(level);
    }
    // What is on the device now: a restart reads it back.
    std::string storedRecords() { return SaveManager::GetCarJsonData().toJson(); }
};

TEST_F(GaragePurchasesTest, ARefusedPurchaseChangesNothing) {
    const int coupe = cars[1].coinsToUnlock;
    const int engine1 = cars[0].catalogue(tuneTypeEnum::Engine)[1].price;
    const int colour1 = cars[0].catalogue(tuneTypeEnum::Color)[1].price;
    // Each purchase or choice is meant to fail for one reason: the car below its level, for
    // example, has twice its price in coins. The calls are stored and run later, after the balance
    // and level are set.
    struct Case {
        const char* what;
        int coins, level;
        std::function<Refusal()> buy;
        Refusal want;
    } cases[] = {
        {"car one coin short", coupe - 1, 20, [&] { return shop->BuyCar(1); }, Refusal::NotEnoughCoins},
        {"car below its level", coupe * 2, cars[1].unlockAtLevel - 1, [&] { return shop->BuyCar(1); },
         Refusal::LockedByLevel},
        {"car already owned", 1000000, 20, [&] { return shop->BuyCar(0); }, Refusal::AlreadyOwned},
        {"tier one coin short", engine1 - 1, 20, [&] { return shop->BuyNextTier(0, tuneTypeEnum::Engine); },
         Refusal::NotEnoughCoins},
        {"tier on a car not owned", 1000000, 20, [&] { return shop->BuyNextTier(1, tuneTypeEnum::Engine); },
         Refusal::NotOwned},
        {"colour one coin short", colour1 - 1, 20,
         [&] {
             return shop->BuyCosmetics(0, {{tuneTypeEnum::Color, 1}});
         },
         Refusal::NotEnoughCoins},
        {"choosing a car not owned", 1000000, 20, [&] { return shop->SelectCar(2); }, Refusal::NotOwned},
        {"no such car", 1000000, 20, [&] { return shop->BuyCar(99); }, Refusal::NoSuchItem},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        give(c.coins, c.level);
        // The cases run on the same profile, so these values are taken anew before each call. The
        // last played car is included because SelectCar() is among the refused calls.
        const std::string before = storedRecords();
        const int lastCar = SaveManager::GetLastPlayedCar();
        EXPECT_EQ(c.buy(), c.want);
        EXPECT_EQ(SaveManager::GetTotalCoin(), c.coins);
        EXPECT_EQ(storedRecords(), before);
        EXPECT_EQ(SaveManager::GetLastPlayedCar(), lastCar);
    }
}

TEST_F(GaragePurchasesTest, BuyingACarAndATierSpendsOnceAndIsSavedAtOnce) {
    const int coupe = cars[1].coinsToUnlock;
    const auto& engines = cars[1].catalogue(tuneTypeEnum::Engine);
    // Pays for the car and for tiers 1 and 2, tier 0 coming with the car. With nothing to spare, a
    // double charge would make one of the next purchases fail.
    give(coupe + engines[1].price + engines[2].price, cars[1].unlockAtLevel);  // exactly enough

    EXPECT_EQ(shop->BuyCar(1), Refusal::None);
    EXPECT_EQ(SaveManager::GetTotalCoin(), engines[1].price + engines[2].price);
    // Has to follow BuyCar(), as choosing a car that is not owned is refused.
    EXPECT_EQ(shop->SelectCar(1), Refusal::None);
    EXPECT_EQ(GarageManager::selectedCarIndex, 1);
    EXPECT_EQ(shop->BuyNextTier(1, tuneTypeEnum::Engine), Refusal::None);
    EXPECT_EQ(shop->BuyNextTier(1, tuneTypeEnum::Engine), Refusal::None);
    EXPECT_EQ(SaveManager::GetTotalCoin(), 0);
    // The catalogue has two more tiers, so the refusal is for coins and not because the last tier
    // was reached.
    EXPECT_EQ(shop->BuyNextTier(1, tuneTypeEnum::Engine), Refusal::NotEnoughCoins);

    quit(true);  // killed right after: everything is on the device
    start();
    auto data = SaveManager::GetCarJsonData();
    EXPECT_EQ(data.cars[1].carUnlockValue, 1);
    // Buying a tier also selects it, so after two purchases the chosen engine is item 2.
    EXPECT_EQ(data.cars[1].selectedItemsDict[tuneTypeEnum::Engine], 2);
    EXPECT_EQ(data.cars[1].GetTuneTypeDict(tuneTypeEnum::Engine), (std::vector<std::int32_t>{1, 1, 1, 0, 0}));
    EXPECT_EQ(SaveManager::GetLastPlayedCar(), 1);
    EXPECT_EQ(SaveManager::GetTotalCoin(), 0);
}

TEST_F(GaragePurchasesTest, TiersStopAtTheLastAndCosmeticsChargeOnlyWhatIsNotOwned) {
    give(10000000, 20);
    const int n = static_cast<int>(cars[0].catalogue(tuneTypeEnum::Brake).size());
    // Starts at 1 because item 0 is already owned: n items take n - 1 purchases to reach the last
    // tier.
    for (int i = 1; i < n; ++i) EXPECT_EQ(shop->BuyNextTier(0, tuneTypeEnum::Brake), Refusal::None);
    const int coins = SaveManager::GetTotalCoin();
    EXPECT_EQ(shop->BuyNextTier(0, tuneTypeEnum::Brake), Refusal::MaxedOut);
    EXPECT_EQ(SaveManager::GetTotalCoin(), coins);

    const auto& colours = cars[0].catalogue(tuneTypeEnum::Color);
    const auto& decals = cars[0].catalogue(tuneTypeEnum::Decal);
    // Each pair is a category and an item index in it; the basket is paid for as one purchase.
    std::vector<std::pair<tuneTypeEnum, int>> basket{{tuneTypeEnum::Color, 2}, {tuneTypeEnum::Decal, 1}};
    EXPECT_EQ(shop->CosmeticsPrice(0, basket), colours[2].price + decals[1].price);
    EXPECT_EQ(shop->BuyCosmetics(0, basket), Refusal::None);
    EXPECT_EQ(SaveManager::GetTotalCoin(), coins - colours[2].price - decals[1].price);
    // back to the free colour and again to the bought one: nothing more to pay, the choice is saved
    EXPECT_EQ(shop->CosmeticsPrice(0, {{tuneTypeEnum::Color, 0}, {tuneTypeEnum::Decal, 1}}), 0);
    // Choosing an owned item goes through the same call at a price of 0, which is how a player
    // switches back.
    EXPECT_EQ(shop->BuyCosmetics(0, {{tuneTypeEnum::Color, 0}}), Refusal::None);
    EXPECT_EQ(shop->BuyCosmetics(0, {{tuneTypeEnum::Color, 2}}), Refusal::None);
    EXPECT_EQ(SaveManager::GetTotalCoin(), coins - colours[2].price - decals[1].price);
    auto car = SaveManager::GetCarJsonData().cars[0];
    EXPECT_EQ(car.selectedItemsDict[tuneTypeEnum::Color], 2);
    EXPECT_EQ(car.selectedItemsDict[tuneTypeEnum::Decal], 1);
    // Colour 2 stayed owned while colour 0 was chosen, so the second choice cost nothing.
    EXPECT_EQ(car.GetTuneTypeDict(tuneTypeEnum::Color)[2], 1);
    // Engine item 1 exists and there are coins enough, but tiers are sold through BuyNextTier(),
    // so the cosmetics call does not accept the category.
    EXPECT_EQ(shop->BuyCosmetics(0, {{tuneTypeEnum::Engine, 1}}), Refusal::NoSuchItem);
}

}  // namespace
