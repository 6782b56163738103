#include "game/services/MyVideoAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/TDebug.h"

namespace game {

MyVideoAds* MyVideoAds::instance = nullptr;

void MyVideoAds::awake() {
    if (!instance) instance = this;
}

void MyVideoAds::onDestroy() {
    if (auto* ads = engine::services::Advertising::provider()) ads->forget(this);
    if (instance == this) instance = nullptr;
}

void MyVideoAds::start() {
    rewardedId = rewardedPlacement;
    auto* ads = engine::services::Advertising::provider();
    if (ads && ads->isSupported() && !ads->isInitialized()) ads->initialize(gameId, testMode, this, this);
}

void MyVideoAds::ShowRewardedFromGameover(std::function<void()> reward) {
    if (!isRewardedReady) return;
    auto* ads = engine::services::Advertising::provider();
    if (!ads) return;
    reward_ = std::move(reward);
    ads->show(rewardedId, this);
}

void MyVideoAds::OnInitializationComplete() {
    TDebug::Log("Completed");
}
void MyVideoAds::OnInitializationFailed(const std::string& message) {
    TDebug::Log("Init Failed");
}

void MyVideoAds::OnAdLoaded(const std::string& placement) {
    if (placement == rewardedId || placement == rewardedPlacement) isRewardedReady = true;
}

void MyVideoAds::OnAdFailedToLoad(const std::string& placement, const std::string& message) {
    if (placement == rewardedId || placement == rewardedPlacement) isRewardedReady = false;
}

void MyVideoAds::OnShowComplete(const std::string& placement, engine::services::ShowCompletionState state) {
    using engine::services::ShowCompletionState;
    auto reward = std::move(reward_);
    reward_ = nullptr;
    switch (state) {
        case ShowCompletionState::Skipped:
            engine::Log::warning("Video was skipped - Do NOT reward the player");
            break;
        case ShowCompletionState::Unknown:
            engine::Log::error("Video failed to show");
            break;
        case ShowCompletionState::Completed:
            engine::Log::info("Video completed - Offer a reward to the player");
            if (reward) reward();
            break;
    }
}

}  // namespace game
