// A disk that fills during play: the store opened fine, then the results' save fails. The player
// sees the saving strip with the reason at once, the game goes on in memory, and the strip goes
// when a later save gets through, with nothing of the race lost.
#include "ResultsTestScene.h"
#include "game/progression/SavingNotice.h"
#include "tests/support/StoreFaults.h"

using namespace game;
using resultstest::ResultsSceneTest;

namespace {

class SavingDuringPlay : public ResultsSceneTest {
  protected:
    void SetUp() override {
        testdata::FullDisk::install();
        ResultsSceneTest::SetUp();
    }
    void TearDown() override {
        testdata::FullDisk::full = false;
        ResultsSceneTest::TearDown();
    }
    SavingNotice* notice() { return engine::GameObject::findObjectOfType<SavingNotice>(true); }
    engine::GameObject* strip() { return notice() ? notice()->strip : nullptr; }
    std::string message() { return notice() && notice()->message ? notice()->message->text : ""; }
    int storedCoins() {
        return GameData::fromJson(engine::Prefs::encrypted().getString(GameProgress::kKey)).TotalCoin();
    }
};

TEST_F(SavingDuringPlay, AFailingSaveShowsTheStripUntilSavingWorksAgain) {
    startPlayer();
    buildRaceWithResults();
    ASSERT_NE(strip(), nullptr);
    EXPECT_FALSE(strip()->activeSelf()) << "a store that saves shows nothing";
    EXPECT_TRUE(engine::Prefs::saving());
    const int coinsBefore = SaveManager::GetTotalCoin();

    testdata::FullDisk::full = true;  // the disk fills up during the race
    timeLeft(5);
    finishRace(true);
    const RaceProgress& p = gom->progress;
    ASSERT_TRUE(p.profileWritten);
    EXPECT_FALSE(p.profileFlushed);
    EXPECT_FALSE(engine::Prefs::saving());
    const std::string reason = "cannot write " + dir + "/gaterush.db (database or disk is full)";
    EXPECT_EQ(engine::Prefs::problem(), reason);
    step();
    EXPECT_TRUE(strip()->activeSelf());
    EXPECT_EQ(message(), std::string(SavingNotice::kLead) + reason);
    // the game goes on with the race's coins in memory
    const int paid = p.earnings.totalEarnedCoins;
    EXPECT_EQ(SaveManager::GetTotalCoin(), coinsBefore + paid);

    run(1.0f);
    EXPECT_TRUE(strip()->activeSelf()) << "the strip stays while nothing gets through";

    // room again: the next save writes everything that waited, in both stores, and the strip goes
    testdata::FullDisk::full = false;
    SaveManager::AddCoins(5);
    EXPECT_TRUE(engine::Prefs::encrypted().flush());  // a save that writes the profile only
    step();
    EXPECT_TRUE(engine::Prefs::saving());
    EXPECT_FALSE(strip()->activeSelf());
    EXPECT_TRUE(logged("store is saved again"));
    EXPECT_FALSE(engine::Prefs::plain().hasPendingChanges());

    // full again, and room again with nothing more to save: the waiting change is retried
    testdata::FullDisk::full = true;
    SaveManager::AddCoins(7);
    EXPECT_FALSE(engine::Prefs::encrypted().flush());
    step();
    EXPECT_TRUE(strip()->activeSelf());
    testdata::FullDisk::full = false;
    run(SavingNotice::kRetrySeconds + 0.5f);
    EXPECT_TRUE(engine::Prefs::saving());
    EXPECT_FALSE(strip()->activeSelf());
    engine::Prefs::close();
    EXPECT_EQ(storedCoins(), coinsBefore + paid + 12);
}

}  // namespace
