#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
}

namespace game {

// Earning, spending and affording coins; the balance lives in the profile. Also counts the
// main menu's top-bar balance from the old to the new value. On the object "GameManager".
class CoinManager : public engine::Component {
  public:
    static constexpr const char* kTopBarPath = "MenuCanvas/Top Menu/Top Left Panel/TotalCoin";
    static inline std::int32_t startingCoin = 0;  // a new profile's coins

    static CoinManager* Instance();
    static std::int32_t GetStartingCoin() { return startingCoin; }

    engine::WeakRef<engine::ui::Text> totalCoinText;
    std::int32_t oldCoin = 0;
    float totalCoinForTextAnimations = 0.0f;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void AddCoins(int coinsToAdd);
    // Does not check the balance: callers ask isItemBuyable first.
    void Buy(int coinsNeededForPurchase);
    bool isItemBuyable(int coinsNeededForPurchase) const;
    bool isCoinsSufficientToBuy(int coinsNeededForPurchase) const;
    void setTotalCoinText();

    void GameOverTotalCoinTextCounter(float value, engine::ui::Text& text);
    void GameOverSetTotalCoin(float value) { totalCoinForTextAnimations += value; }

    static void ResetStatics();

  private:
    engine::Routine countTopBar();
    void handleSceneLoaded(engine::Scene& scene);
    engine::Signal<engine::Scene&>::Subscription sceneLoaded_;
};

}  // namespace game
