#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine::services {

// A rewarded advertisement: shown on request, it reports whether it was watched to the end.
class RewardedAdProvider {
  public:
    virtual ~RewardedAdProvider() = default;
    virtual bool isRewardedReady(const std::string& placement) const = 0;
    virtual void showRewarded(const std::string& placement, std::function<void(bool watched)> done) = 0;
};

// The active provider; none means no rewarded advertisement is ever ready, so offers that need one
// stay hidden.
class RewardedAds {
  public:
    static RewardedAdProvider* active();
    static void setActive(std::unique_ptr<RewardedAdProvider> provider);
};

}  // namespace engine::services
