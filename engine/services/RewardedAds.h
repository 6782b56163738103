#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine::services {

// How a rewarded advertisement ended: watched to the end (the reward is due), closed early, or it
// could not be shown at all (the player still has the offer).
enum class RewardedResult { Watched, Skipped, NotShown };

// A rewarded advertisement: shown on request, it reports how it ended, once (also at once when it
// cannot start).
class RewardedAdProvider {
  public:
    virtual ~RewardedAdProvider() = default;
    virtual bool isRewardedReady(const std::string& placement) const = 0;
    virtual void showRewarded(const std::string& placement, std::function<void(RewardedResult)> done) = 0;
};

// The active provider; none means no rewarded advertisement is ever ready, so offers that need one
// stay hidden.
class RewardedAds {
  public:
    static RewardedAdProvider* active();
    static void setActive(std::unique_ptr<RewardedAdProvider> provider);
};

}  // namespace engine::services
