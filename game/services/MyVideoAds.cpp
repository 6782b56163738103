/*
 * Links the advertising service to the results screen. start() initialises the service with this
 * object as listener, the load callbacks keep the ready flag, and ShowRewardedFromGameover stores
 * the caller's callback until a show callback ends the video through finish(). The stored callback
 * doubles as the sign that a video is on show. No coins are paid here: the caller acts on the
 * result it receives.
 */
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
    // The service was given this object as its listener, so it is told to drop it before the
    // object goes away.
    if (auto* ads = engine::services::Advertising::provider()) ads->forget(this);
    if (instance == this) instance = nullptr;
}

void MyVideoAds::start() {
    // Set before initialising, so load callbacks that follow can be matched against it.
    rewardedId = rewardedPlacement;
    auto* ads = engine::services::Advertising::provider();
    // A service that is already initialised is left alone, so a second component does not start it
    // again.
    if (ads && ads->isSupported() && !ads->isInitialized()) ads->initialize(gameId, testMode, this, this);
}

void MyVideoAds::ShowRewardedFromGameover(std::function<void(engine::services::RewardedResult)> done) {
    using engine::services::RewardedResult;
    auto* ads = engine::services::Advertising::provider();
    // one rewarded video at a time: a second request while one is on show is not shown
    if (!isRewardedReady || !ads || done_) {
        engine::Log::warning(done_ ? "Video failed to show: another rewarded video is on show"
                                   : "Video failed to show: the rewarded video is not loaded");
        if (done) done(RewardedResult::NotShown);
        return;
    }
    // An empty callback is replaced by one that does nothing, because an empty done_ means that no
    // video is on show.
    done_ = done ? std::move(done) : [](RewardedResult) {};
    ads->show(rewardedId, this);
}

// The callback is taken out and done_ cleared before the call, so the callback may itself ask for
// another video without being refused as busy. With nothing stored the call does nothing.
void MyVideoAds::finish(engine::services::RewardedResult result) {
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done(result);
}

void MyVideoAds::OnInitializationComplete() {
    TDebug::Log("Completed");
}
void MyVideoAds::OnInitializationFailed(const std::string& message) {
    TDebug::Log("Init Failed");
}

void MyVideoAds::OnAdLoaded(const std::string& placement) {
    // rewardedId can be changed from outside, so the built-in placement name is accepted as well.
    if (placement == rewardedId || placement == rewardedPlacement) isRewardedReady = true;
}

void MyVideoAds::OnAdFailedToLoad(const std::string& placement, const std::string& message) {
    if (placement == rewardedId || placement == rewardedPlacement) isRewardedReady = false;
}

// The video never started: whoever asked must hear it, or the results would wait for nothing.
void MyVideoAds::OnShowFailure(const std::string& placement, const std::string& message) {
    // A failure of another placement, such as the interstitial, must not end a waiting rewarded
    // request.
    if (placement != rewardedId && placement != rewardedPlacement) return;
    engine::Log::error("Video failed to show: " + message);
    finish(engine::services::RewardedResult::NotShown);
}

void MyVideoAds::OnShowComplete(const std::string& placement, engine::services::ShowCompletionState state) {
    using engine::services::RewardedResult;
    using engine::services::ShowCompletionState;
    switch (state) {
        case ShowCompletionState::Skipped:
            engine::Log::warning("Video was skipped - Do NOT reward the player");
            finish(RewardedResult::Skipped);
            break;
        case ShowCompletionState::Unknown:
            engine::Log::error("Video failed to show");
            finish(RewardedResult::NotShown);
            break;
        case ShowCompletionState::Completed:
            engine::Log::info("Video completed - Offer a reward to the player");
            finish(RewardedResult::Watched);
            break;
    }
}

}  // namespace game
