/*
 * Changes the coin balance in the saved profile and animates the texts that show it. Earning and
 * buying both write the profile first and then start a count on the top bar, from the last shown
 * balance to the stored one. Each scene load looks for the top bar again, since the text belongs
 * to the scene. The results count is separate: it runs over the lines it is given and changes
 * displayed totals only, not the profile.
 */
#include "game/progression/CoinManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/ResetHook.h"
#include "engine/core/Scene.h"
#include "game/core/Numbers.h"
#include "game/core/Strings.h"
#include "game/data/SaveManager.h"
#include "game/progression/TextCounterAnimation.h"

namespace game {

namespace {
CoinManager*& slot() {
    // A function-local static exists from its first use, whatever the order in which other files'
    // statics are set up.
    static CoinManager* instance = nullptr;
    return instance;
}
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::Progression, {nullptr, &CoinManager::ResetStatics});

engine::ui::Text* findTopBar() {
    auto* g = engine::GameObject::find(CoinManager::kTopBarPath);
    return g ? g->getComponent<engine::ui::Text>() : nullptr;
}
}  // namespace

CoinManager* CoinManager::Instance() {
    return slot();
}
void CoinManager::ResetStatics() {
    slot() = nullptr;
}

void CoinManager::awake() {
    // The first manager created holds the slot; a later one leaves it alone.
    if (!slot()) slot() = this;
    // listening from creation: the load of the scene this manager is made in comes before its
    // start, and that scene's top bar must be found too
    sceneLoaded_ =
        engine::SceneManager::sceneLoaded().subscribe([this](engine::Scene& s) { handleSceneLoaded(s); });
}

void CoinManager::start() {
    oldCoin = SaveManager::GetTotalCoin();
}

void CoinManager::onDestroy() {
    // Only the manager in the slot empties it, so destroying a second one does not take the first
    // away.
    if (slot() == this) slot() = nullptr;
}

void CoinManager::handleSceneLoaded(engine::Scene&) {
    // The old value is set to the balance before the count starts, so a new scene shows the coins
    // at once and does not count up to them.
    oldCoin = SaveManager::GetTotalCoin();
    // A scene without a top bar keeps the earlier reference, which is weak and reads as null once
    // that text is gone.
    if (auto* t = findTopBar()) totalCoinText = t;
    setTotalCoinText();
}

void CoinManager::AddCoins(int coinsToAdd) {
    SaveManager::AddCoins(coinsToAdd);
    // oldCoin is left as it was, so the bar counts from it: with 500 coins and 200 added it runs
    // from 500 to 700.
    setTotalCoinText();
}

void CoinManager::Buy(int coinsNeededForPurchase) {
    // The price is passed as a positive number and negated here; the top bar then counts down.
    SaveManager::AddCoins(-coinsNeededForPurchase);
    setTotalCoinText();
}

bool CoinManager::isItemBuyable(int price) const {
    return SaveManager::GetTotalCoin() >= price;
}
bool CoinManager::isCoinsSufficientToBuy(int price) const {
    return SaveManager::GetTotalCoin() >= price;
}

void CoinManager::setTotalCoinText() {
    auto* t = totalCoinText.get();
    // the widget's own text form: its object and type, as the engine names them
    engine::Log::info(std::string("totalCoinText=") + (t ? t->gameObject().name + " (Text)" : std::string()));
    if (t) startRoutine(countTopBar());
}

engine::Routine CoinManager::countTopBar() {
    const int target = SaveManager::GetTotalCoin();
    const int from = oldCoin;
    // Fixed steps per frame, not tied to time: 31 frames in float arithmetic.
    float step = 0.0f;
    const float span = 0.6f;
    while (step < span) {
        // Fetched again every frame because the text may be destroyed while the routine waits.
        auto* t = totalCoinText.get();
        if (!t) {
            // Jumps past the span to end the loop, so that oldCoin is still brought up to the
            // target below.
            step = 100.0f;
            continue;
        }
        // Halfway, at step 0.3, a count from 500 to 700 shows about 600.
        float v = engine::math::lerp(static_cast<float>(from), static_cast<float>(target),
                                     std::min(step / span, 1.0f));
        t->text = Strings::Format(Strings::coinFormat, v);
        step += 0.02f;
        co_await engine::nextFrame();
    }
    oldCoin = target;
}

void CoinManager::GameOverTotalCoinTextCounter(float value, engine::ui::Text& text) {
    text.text = Strings::Format(Strings::scoreFormat, totalCoinForTextAnimations + value);
}

std::function<void(bool)>& CoinManager::digitalLoadingSound() {
    static std::function<void(bool)> hook;
    // Registered once, on the first call. The hook starts empty, so it is tested before each use.
    static auto& held = engine::clearedOnReset(hook);
    return held;
}

// The lines are taken by value because the routine outlives the call that starts it. The total
// counter is only referred to, so it, its text and the lines' counters must live until the routine
// ends.
engine::Routine CoinManager::GameOverCoinAnimation(TextCounterAnimation& totalCounter,
                                                   std::vector<GameOverCoinTextAnimAttributes> lines,
                                                   int currentCoin) {
    if (auto& sound = digitalLoadingSound()) sound(true);
    float total = static_cast<float>(currentCoin);
    if (auto* inst = Instance()) inst->totalCoinForTextAnimations = total;
    engine::ui::Text* totalText = totalCounter.text();
    for (auto& line : lines) {
        // A line without a counter is skipped, and its coins are left out of the shown total.
        if (!line.counter) continue;
        line.counter->SetNumbersAndStart(static_cast<float>(line.CoinValue), 0,
                                         Numbers::TEXT_COUNTER_ANIMATION_TIME,
                                         std::string(Strings::toAddFormat));
        // The loop only watches the counter, which has to be advanced elsewhere; the next line
        // starts once this one reports its end.
        while (!line.counter->isAnimationEnded) {
            if (totalText)
                totalText->text =
                    Strings::Format(Strings::scoreFormat, total + line.counter->CurrentNumber());
            co_await engine::nextFrame();
        }
        total += static_cast<float>(line.CoinValue);
        // The manager is asked for again after the waits, since it may have gone in the meantime.
        if (auto* inst = Instance()) inst->GameOverSetTotalCoin(static_cast<float>(line.CoinValue));
        // Writes the exact sum, as the last frame's reading may fall short of it. Starting at
        // 1000, lines of 50 and 20 leave 1050 and then 1070.
        if (totalText) totalText->text = Strings::Format(Strings::scoreFormat, total);
    }
    if (auto& sound = digitalLoadingSound()) sound(false);
    // Leaves the final total up for one more frame before the routine ends.
    co_await engine::nextFrame();
}

}  // namespace game
