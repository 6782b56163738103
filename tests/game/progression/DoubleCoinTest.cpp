// The double-coins offer against every way its video can end: watched pays the race again,
// closed early pays nothing more, and a video that cannot be shown gives the offer back with a
// notice (or only the notice, when no video is left) while the race's own coins stay paid.
#include <memory>

#include "ResultsTestScene.h"
#include "engine/services/RewardedAds.h"
#include "game/progression/DoubleCoinGameover.h"
#include "game/progression/DoubleCoinNotice.h"

using namespace game;
using engine::services::RewardedResult;
using resultstest::ResultsSceneTest;

namespace {

// A rewarded service whose next video ends as the test says, at once.
class ScriptedVideo final : public engine::services::RewardedAdProvider {
  public:
    bool ready = true;
    RewardedResult next = RewardedResult::Watched;
    bool readyAfter = true;  // whether a video is still ready once this one has ended
    int shown = 0;
    bool isRewardedReady(const std::string&) const override { return ready; }
    void showRewarded(const std::string&, std::function<void(RewardedResult)> done) override {
        ++shown;
        ready = readyAfter;
        done(next);
    }
};

class DoubleCoin : public ResultsSceneTest {
  protected:
    ScriptedVideo* video = nullptr;
    void SetUp() override {
        ResultsSceneTest::SetUp();
        auto v = std::make_unique<ScriptedVideo>();
        video = v.get();
        engine::services::RewardedAds::setActive(std::move(v));
    }
    void TearDown() override {
        engine::services::RewardedAds::setActive(nullptr);
        ResultsSceneTest::TearDown();
    }
    DoubleCoinGameover* offer() { return gom->doubleCoinGameover; }
    bool offered() { return offer()->gameObject().activeSelf(); }
    std::string notice() {
        auto* n = offer()->notice;
        return n && n->gameObject().activeSelf() && n->text ? n->text->text : "";
    }
};

TEST_F(DoubleCoin, EveryEndOfTheVideoKeepsWhatThePlayerEarned) {
    struct Case {
        const char* name;
        RewardedResult result;
        bool readyAfter;
        int times;           // the race's coins paid, in all
        bool offeredAgain;   // the button is back after the tap
        const char* notice;  // shown beside it
    } cases[] = {
        {"watched to the end", RewardedResult::Watched, true, 2, false, ""},
        {"closed early", RewardedResult::Skipped, true, 1, false, ""},
        {"could not be shown, another is ready", RewardedResult::NotShown, true, 1, true,
         DoubleCoinNotice::kTryAgain},
        {"could not be shown, none left", RewardedResult::NotShown, false, 1, false,
         DoubleCoinNotice::kNoVideo},
    };
    startPlayer();
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildRaceWithResults();
        const int before = SaveManager::GetTotalCoin();
        timeLeft(5);
        finishRace(true);
        const int earned = gom->progress.earnings.totalEarnedCoins;
        ASSERT_GT(earned, 0);
        video->ready = true;
        offer()->Offer();
        ASSERT_TRUE(offered());
        video->next = c.result;
        video->readyAfter = c.readyAfter;
        offer()->X2Clicked();
        step();
        EXPECT_EQ(offered(), c.offeredAgain);
        EXPECT_EQ(notice(), c.notice);
        EXPECT_EQ(SaveManager::GetTotalCoin(), before + c.times * earned);
        engine::Prefs::close();  // what reached the device
        EXPECT_EQ(GameData::fromJson(engine::Prefs::encrypted().getString(GameProgress::kKey)).TotalCoin(),
                  before + c.times * earned);
        if (c.offeredAgain) {
            // the offer runs a fresh five seconds, and a second try that plays pays the double
            run(3.0f);
            EXPECT_TRUE(offered());
            EXPECT_EQ(notice(), "") << "the notice goes by itself";
            video->next = RewardedResult::Watched;
            offer()->X2Clicked();
            step();
            EXPECT_FALSE(offered());
            EXPECT_EQ(SaveManager::GetTotalCoin(), before + 2 * earned);
        }
    }
}

TEST_F(DoubleCoin, WithoutARewardedServiceATapOnlyTellsThePlayer) {
    startPlayer();
    buildRaceWithResults();
    timeLeft(5);
    finishRace(true);
    offer()->Offer();
    ASSERT_TRUE(offered());
    engine::services::RewardedAds::setActive(nullptr);  // the service went away meanwhile
    const int coins = SaveManager::GetTotalCoin();
    offer()->X2Clicked();
    EXPECT_FALSE(offered());
    EXPECT_EQ(notice(), DoubleCoinNotice::kNoVideo);
    EXPECT_EQ(SaveManager::GetTotalCoin(), coins);
}

}  // namespace
