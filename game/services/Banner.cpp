/*
 * Shows the interstitial by a random draw, and on a restart picks between the advertisement and
 * the reload callback the race has set.
 */
#include "game/services/Banner.h"

#include "engine/services/Advertising.h"

namespace game {

std::function<void()> Banner::loadCurrentLevel;

std::mt19937& Banner::random() {
    static std::mt19937 r{std::random_device{}()};
    return r;
}

// A value of 4 draws from 0 to 3 and shows on 0. The early return also keeps 0 or less from
// forming an invalid range.
bool Banner::isShowInterstitial(int randomValue) {
    if (randomValue <= 1) return true;
    return std::uniform_int_distribution<int>(0, randomValue - 1)(random()) == 0;
}

void Banner::showInterstitialAd(int randomValue) {
    if (!isShowInterstitial(randomValue)) return;
    if (auto* ads = engine::services::Advertising::provider()) ads->show(interstitialPlacement, nullptr);
}

// With an advertisement shown the player is back on the pause panel when it closes and may restart.
void Banner::showInterstitialAdFromRestart(int randomValue) {
    auto* ads = engine::services::Advertising::provider();
    // The draw comes last, so a missing or uninitialised provider leads straight to the reload.
    if (ads && ads->isInitialized() && isShowInterstitial(randomValue))
        ads->show(interstitialPlacement, nullptr);
    else
        LoadCurrentLevel();
}

void Banner::LoadCurrentLevel() {
    if (loadCurrentLevel) loadCurrentLevel();
}

void Banner::ResetStatics() {
    loadCurrentLevel = nullptr;
}

}  // namespace game
