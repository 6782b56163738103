#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/Advertising.h"
#include "engine/services/RewardedAds.h"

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

    // The results screen's double-coins button. `done` hears how the video ended: Watched only
    // when it ran to the end, NotShown (at once or later) when it could not be shown.
    void ShowRewardedFromGameover(std::function<void(engine::services::RewardedResult)> done = {});
    bool isRewardedReadyForGameover() const { return isRewardedReady; }

    void OnInitializationComplete() override;
    void OnInitializationFailed(const std::string& message) override;
    void OnAdLoaded(const std::string& placement) override;
    void OnAdFailedToLoad(const std::string& placement, const std::string& message) override;
    void OnShowFailure(const std::string& placement, const std::string& message) override;
    void OnShowComplete(const std::string& placement, engine::services::ShowCompletionState state) override;

  private:
    void finish(engine::services::RewardedResult result);
    std::function<void(engine::services::RewardedResult)> done_;
};

}  // namespace game
