#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Advertising.h"

namespace game {

// Initialises the advertising service, follows whether the rewarded video is loaded, and pays the
// double-coins reward when it was watched to the end.
class MyVideoAds : public engine::Component,
                   public engine::services::AdsInitializationListener,
                   public engine::services::AdsLoadListener,
                   public engine::services::AdsShowListener {
  public:
    static MyVideoAds* instance;
    static constexpr const char* rewardedPlacement = "rewardedVideo2018";

    std::string gameId;  // the advertising service's identifier of the game (a setting)
    bool testMode = false;
    std::string rewardedId;
    bool isRewardedReady = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    // The results screen's double-coins button: `reward` runs only when the video was watched to the end.
    void ShowRewardedFromGameover(std::function<void()> reward = {});
    bool isRewardedReadyForGameover() const { return isRewardedReady; }

    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, const std::string& message) override;
    void OnShowComplete(const std::string& placement, engine::services::ShowCompletionState state) override;

  private:
    std::function<void()> reward_;
};

}  // namespace game
