#pragma once
#include <functional>
#include <random>

namespace game {

// The interstitial advertisement: after every results panel, and by chance on a restart from the
// pause panel (otherwise the restart happens at once).
class Banner {
  public:
    static constexpr const char* interstitialPlacement = "video2018";

    // True with a chance of 1 in `randomValue` (always for 1 or less).
    static bool isShowInterstitial(int randomValue);
    static void showInterstitialAd(int randomValue);
    static void showInterstitialAdFromRestart(int randomValue);
    // Reloads the current race (the scene flow's loadCurrentLevel).
    static void LoadCurrentLevel();

    // The race's reload; set by the race screen.
    static std::function<void()> loadCurrentLevel;
    static std::mt19937& random();
    static void ResetStatics();
};

}  // namespace game
