/*
 * Checks when rewarded videos and interstitials are shown, and what the game hears afterwards,
 * with a simulated provider in place of an advertising service. A test installs the provider, sets
 * the faults it wants, then creates the ads object and steps a frame so that it initialises and
 * loads. Rewarded videos go through MyVideoAds and answer a callback; interstitials go through the
 * static Banner functions, which draw a chance and may restart the level.
 */
#include <functional>
#include <memory>
#include <vector>

#include "engine/services/Advertising.h"
#include "engine/services/SimulatedAdProvider.h"
#include "engine/ui/Button.h"
#include "game/services/Banner.h"
#include "game/services/MyVideoAds.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::services::Advertising;
using engine::services::SimulatedAdProvider;
using game::Banner;
using game::MyVideoAds;

class AdvertisingTest : public testsupport::EngineTest {
  protected:
    using Result = engine::services::RewardedResult;
    // Counts the rewards due.
    static std::function<void(Result)> payOn(int& paid) {
        // Adds 1 for Watched and 0 for every other result. The counter is held by reference, so it
        // has to outlive the video.
        return [&paid](Result r) { paid += r == Result::Watched; };
    }
    // Advertising takes ownership; the returned pointer is for setting faults and looking at the
    // video on show, and holds until another provider is set.
    SimulatedAdProvider* install(float seconds = 1.0f) {
        auto p = std::make_unique<SimulatedAdProvider>();
        p->showSeconds = seconds;
        auto* raw = p.get();
        Advertising::setProvider(std::move(p));
        return raw;
    }
    // The object is filled in while the build scope is open, so gameId is in place when the
    // component starts up.
    MyVideoAds* makeAds(const std::string& gameId = "1234567") {
        engine::BuildScope scope;
        auto* a = engine::GameObject::create("Ads")->addComponent<MyVideoAds>();
        a->gameId = gameId;
        return a;
    }
};

TEST_F(AdvertisingTest, TheRewardIsPaidOnlyForAVideoWatchedToTheEndAndOnlyOnce) {
    auto* provider = install(1.0f);
    auto* ads = makeAds();
    step();
    ASSERT_TRUE(ads->isRewardedReadyForGameover());

    int paid = 0;
    ads->ShowRewardedFromGameover(payOn(paid));
    ASSERT_NE(provider->showing(), nullptr);
    // Halfway through the one-second video nothing may be paid yet.
    run(0.5f);
    EXPECT_EQ(paid, 0);
    run(1.0f);
    EXPECT_EQ(provider->showing(), nullptr);
    EXPECT_EQ(paid, 1);
    // Further frames after the end must not pay again.
    run(2.0f);
    EXPECT_EQ(paid, 1);

    // closed early: nothing, and the player is told nothing was earned in the log
    ads->ShowRewardedFromGameover(payOn(paid));
    step();
    auto* close = provider->showing()->transform().find("CloseButton");
    ASSERT_NE(close, nullptr);
    close->gameObject().getComponent<engine::ui::Button>()->click();
    // Runs past the point where the closed video would have ended, so a late reward would be
    // caught.
    run(2.0f);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(logged("Video was skipped - Do NOT reward the player"));
}

TEST_F(AdvertisingTest, ARewardedVideoThatDidNotLoadIsNeverOffered) {
    auto* provider = install();
    // Set before the ads object exists, so that its first load request already fails.
    provider->failToLoad.insert(MyVideoAds::rewardedPlacement);
    auto* ads = makeAds();
    step();
    EXPECT_FALSE(ads->isRewardedReadyForGameover());
    int paid = 0;
    // Asking anyway, without checking readiness first, neither shows nor pays.
    ads->ShowRewardedFromGameover(payOn(paid));
    EXPECT_EQ(provider->showing(), nullptr);
    EXPECT_EQ(paid, 0);
}

// Every way a rewarded video can end is heard exactly once, so the results never wait for nothing.
TEST_F(AdvertisingTest, EveryRewardedRequestHearsHowItEndedOnce) {
    auto* provider = install(0.5f);
    auto* ads = makeAds();
    step();
    std::vector<Result> heard;
    auto listen = [&](Result r) { heard.push_back(r); };

    provider->failToShow.insert(MyVideoAds::rewardedPlacement);  // loaded, but it cannot start
    ads->ShowRewardedFromGameover(listen);
    EXPECT_EQ(provider->showing(), nullptr);
    EXPECT_TRUE(logged("Video failed to show"));
    EXPECT_TRUE(ads->isRewardedReadyForGameover()) << "it may be tried again";

    provider->failToShow.clear();
    ads->ShowRewardedFromGameover(listen);
    // Refused at once, so its NotShown is heard before the Watched of the video already running.
    ads->ShowRewardedFromGameover(listen);  // a second request while one is on show
    run(1.0f);
    // an end the service cannot name counts as not shown
    ads->ShowRewardedFromGameover(listen);
    // Reports an end by hand while the video is still on show. The video's own end, reached in the
    // next run, must not be heard as a second answer.
    ads->OnShowComplete(MyVideoAds::rewardedPlacement, engine::services::ShowCompletionState::Unknown);
    run(1.0f);
    // A failure for another placement must not reach the rewarded listener.
    ads->OnShowFailure("video2018", "an interstitial's failure is not ours");
    // In order: failed to start, refused while busy, watched to the end, unknown end.
    EXPECT_EQ(heard,
              (std::vector<Result>{Result::NotShown, Result::NotShown, Result::Watched, Result::NotShown}));
}

TEST_F(AdvertisingTest, InterstitialsFollowTheirChances) {
    auto* provider = install(0.01f);
    makeAds();
    step();
    int restarts = 0;
    // Replaces the level load with a counter, so a restart can be seen without a track scene.
    Banner::loadCurrentLevel = [&] { ++restarts; };
    // A fixed seed makes the draws the same on every run.
    Banner::random().seed(7);

    // every results panel asks for one
    for (int i = 0; i < 5; ++i) {
        // The argument is the one-in-n chance, so 1 shows an interstitial every time.
        Banner::showInterstitialAd(1);
        EXPECT_NE(provider->showing(), nullptr);
        run(0.1f);
    }
    // a restart from pause shows one about one time in three, else restarts at once
    int shown = 0;
    const int tries = 300;
    for (int i = 0; i < tries; ++i) {
        const int before = restarts;
        Banner::showInterstitialAdFromRestart(3);
        if (provider->showing()) {
            ++shown;
            EXPECT_EQ(restarts, before);  // the player is back on the pause panel afterwards
            // Lets the 0.01 s video finish, so the next try does not find it still showing.
            run(0.05f);
        } else {
            EXPECT_EQ(restarts, before + 1);
        }
    }
    // One in three of 300 tries is 100; anything from 71 to 129 passes.
    EXPECT_GT(shown, tries / 3 - 30);
    EXPECT_LT(shown, tries / 3 + 30);
}

// Every call has to work with no provider set: nothing is ready, nothing is paid and nothing
// crashes.
TEST_F(AdvertisingTest, WithoutAProviderTheGameGoesOnWithoutAdvertisements) {
    Advertising::setProvider(nullptr);
    auto* ads = makeAds();
    step();
    EXPECT_FALSE(ads->isRewardedReadyForGameover());
    int restarts = 0;
    Banner::loadCurrentLevel = [&] { ++restarts; };
    Banner::showInterstitialAd(1);
    // A chance of 1 would call for an interstitial, but none can be shown, so the restart happens
    // at once. The plain call before it restarts nothing.
    Banner::showInterstitialAdFromRestart(1);
    EXPECT_EQ(restarts, 1);
    int paid = 0;
    ads->ShowRewardedFromGameover(payOn(paid));
    EXPECT_EQ(paid, 0);
}

TEST_F(AdvertisingTest, AFailedInitialisationLeavesNoVideoReady) {
    auto* provider = install();
    // Set before the ads object is made, because that object starts the initialisation.
    provider->failInitialization = true;
    auto* ads = makeAds();
    step();
    EXPECT_FALSE(provider->isInitialized());
    EXPECT_FALSE(ads->isRewardedReadyForGameover());
    Banner::showInterstitialAd(1);
    EXPECT_EQ(provider->showing(), nullptr);
}

}  // namespace
