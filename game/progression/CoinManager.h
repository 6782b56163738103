#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"

namespace engine {
class Scene;
}

namespace game {

class TextCounterAnimation;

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

    // One coin line of the results: its counter and the coins it counts to.
    struct GameOverCoinTextAnimAttributes {
        TextCounterAnimation* counter = nullptr;
        std::int32_t CoinValue = 0;
    };
    // The results screen's coin count: each line counts up in turn while the total shows the sum
    // so far, starting from `currentCoin`. Figures only: the coins were added by the results flow.
    static engine::Routine GameOverCoinAnimation(TextCounterAnimation& totalCounter,
                                                 std::vector<GameOverCoinTextAnimAttributes> lines, int currentCoin);
    static std::function<void(bool)>& digitalLoadingSound();

    void GameOverTotalCoinTextCounter(float value, engine::ui::Text& text);
    void GameOverSetTotalCoin(float value) { totalCoinForTextAnimations += value; }

    static void ResetStatics();

  private:
    engine::Routine countTopBar();
    void handleSceneLoaded(engine::Scene& scene);
    engine::Signal<engine::Scene&>::Subscription sceneLoaded_;
};

}  // namespace game
