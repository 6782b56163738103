/*
 * Exercises what happens around a race rather than in it: signing in, rank answers, achievements
 * and their pending steps, the analytics log and the layering of settings. The fixture tests start
 * with a loaded, signed-in profile, then drive the play manager directly or raise game events, and
 * read the outcome back from the local game services. Requests to those services are answered
 * frames later, so a test steps the engine between asking and checking. The settings test stands
 * apart: it needs no engine and works on files in its own temporary folder.
 */
#include <cstdlib>
#include <fstream>

#include "ResultsTestScene.h"
#include "game/core/EventManager.h"
#include "game/core/Settings.h"
#include "game/data/GameIds.h"
#include "game/progression/QuestsManager.h"
#include "game/services/AnalyticsLog.h"
#include "game/services/GoogleAnalyticsScene.h"

using namespace game;
using resultstest::ResultsSceneTest;

namespace {

class ServicesTest : public ResultsSceneTest {
  protected:
    // Returns a copy, so the state is a snapshot: call it again after stepping. An unknown id
    // gives a default state, which a check for "still locked" cannot tell from a locked
    // achievement.
    engine::services::AchievementState achievement(const std::string& id) {
        for (auto& a : services()->achievements())
            if (a.id == id) return a;
        return {};
    }
    GooglePlayManager& gpm() { return *GooglePlayManager::Instance(); }
};

// Sign-in is counted through the log: each message must appear exactly once, however often the
// start-up is triggered again.
TEST_F(ServicesTest, SignInHappensOncePerRunAndASecondComponentRemovesItself) {
    startPlayer();
    EXPECT_EQ(gpm().State(), GooglePlayManager::SignInState::SignedIn);
    EXPECT_TRUE(logged("Login successful!"));
    EXPECT_EQ(countLog(engine::LogLevel::Info, "New user created"), 1);
    gpm().Authenticate();
    EXPECT_EQ(countLog(engine::LogLevel::Warning, "Ignoring repeated call to Authenticate()."), 1);

    // the start-up object again (back in the first scene): the copy goes, the profile stays loaded once
    auto* copy = engine::GameObject::create("GoogleSaveManager");
    // Two frames let the second component notice the first one and remove itself. The check
    // accepts either sign of that: the object is destroyed, or a search by its name no longer
    // finds it.
    copy->addComponent<GooglePlayManager>();
    step(2);
    EXPECT_TRUE(copy->isDestroyed() || engine::GameObject::find("GoogleSaveManager") != copy);
    EXPECT_EQ(countLog(engine::LogLevel::Info, "Fetching driver data"), 1);  // the first start's
    EXPECT_EQ(countLog(engine::LogLevel::Info, "New user created"), 1);

    // signing out and in is the button's business; the start does not sign in again
    gpm().OnSignIn();
    EXPECT_EQ(gpm().State(), GooglePlayManager::SignInState::SignedOut);
    // OnSignIn acts by the current state: signed in goes to signed out, signed out goes to signing
    // in, and signing in stays as it is until the answer arrives two frames later.
    gpm().OnSignIn();
    EXPECT_EQ(gpm().State(), GooglePlayManager::SignInState::SigningIn);
    gpm().OnSignIn();  // pressed again while signing in: nothing
    step(2);
    EXPECT_EQ(gpm().State(), GooglePlayManager::SignInState::SignedIn);
}

TEST_F(ServicesTest, TrackRankingAnswersMinusThreeSignedOutAndTheRealRankAfterSignIn) {
    startPlayer();
    services()->reportScore("lb_racepark_1", 61000);
    step();
    gpm().SignOut();
    // Collects each answer in order of arrival. The listener writes to this local list by
    // reference, so it has to be removed before the test returns.
    std::vector<std::pair<int, float>> answers;
    EventManager::OnLeaderboardRanking.add(this, std::function<void(const std::string&, int, float)>(
                                                     [&](const std::string&, int rank, float v) {
                                                         answers.push_back({rank, v});
                                                     }));
    // Signed out, the answer -3 comes at once, with no frame in between. The test does not ask
    // again after signing in, so the second answer shows that the request was remembered and
    // repeated: rank 1 with the 61000 reported above.
    gpm().GetLeaderboardRanking("lb_racepark_1");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, -3);
    gpm().OnSignIn();
    step(3);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].first, 1);
    EXPECT_EQ(answers[1].second, 61000.0f);
    gpm().GetLeaderboardRanking("lb_no_such_board");
    step(2);
    // -2 stands for a board the services do not know, distinct from the -3 of a signed-out player.
    EXPECT_EQ(answers.back().first, -2);
    EventManager::OnLeaderboardRanking.remove(this);
}

TEST_F(ServicesTest, PendingIncrementsWaitForTheFlush) {
    startPlayer();
    gpm().SignOut();
    // Increments for one id add up while signed out: 2 + 3 is held as a single entry of 5. A flush
    // without a sign-in must not drop that entry, or the steps would be lost.
    gpm().IncrementAchievement("ach_race_complete_25", 2);
    gpm().IncrementAchievement("ach_race_complete_25", 3);
    gpm().FlushAchievements();  // signed out: kept
    EXPECT_EQ(gpm().mPendingIncrements["ach_race_complete_25"], 5);
    gpm().OnSignIn();
    step(3);  // a sign-in flushes them
    EXPECT_TRUE(gpm().mPendingIncrements.empty());
    EXPECT_EQ(achievement("ach_race_complete_25").steps, 5);
}

TEST_F(ServicesTest, RaceFinishReportsWelcomeRaceCountsAndReachedLevels) {
    startPlayer();
    // Level 12 lies between two thresholds, so the achievements for levels 5 and 10 unlock and the
    // one for 20 stays locked. The ten finishes count towards both race achievements, 10 of 25 and
    // 10 of 100.
    GameProgress::Instance()->Data().setPilotLevel(12);
    for (int race = 0; race < 10; ++race) EventManager::RaceFinish_Quest(0, false, GameType{});
    step();
    EXPECT_TRUE(achievement("ach_wellcome").unlocked);
    EXPECT_EQ(gpm().mUnlockedAchievements.count("ach_wellcome"), 1u);
    EXPECT_EQ(achievement("ach_race_complete_25").steps, 10);
    EXPECT_EQ(achievement("ach_race_complete_100").steps, 10);
    EXPECT_TRUE(achievement("ach_reach_level_5").unlocked);
    EXPECT_TRUE(achievement("ach_reach_level_10").unlocked);
    EXPECT_FALSE(achievement("ach_reach_level_20").unlocked);

    // Car 17 is the near miss and 18 the one that counts. No frame passes before the check, so the
    // unlock has to happen inside the event call.
    EventManager::PurchaseCar_Quest(17);
    EXPECT_FALSE(achievement("ach_legendary").unlocked);
    EventManager::PurchaseCar_Quest(18);
    EXPECT_TRUE(achievement("ach_legendary").unlocked);
}

TEST_F(ServicesTest, AllStarsIsReportedEvenWhenTheStartUpFoundThePlayerSignedOut) {
    startPlayer();
    // every star without Challenging, found while signed out: the start-up calculation unlocks
    // Challenging and its report is dropped
    AllWorldsClassForJson records = SaveManager::GetWorldJsonData();
    // Each third game type (index 2, 5 and so on) gets 0 stars and the others get 3. These records
    // are saved as well as passed on, so the later sign-in can find them in the profile.
    for (auto& w : records.wrlds)
        for (auto& t : w.trcks)
            for (std::size_t k = 0; k < t.gmtyps.size(); ++k) t.gmtyps[k].st = k % 3 == 2 ? 0 : 3;
    SaveManager::SaveWorldJsonData(records);
    gpm().SignOut();
    GameProgress::Instance()->CalculateStarInfo(records);
    EXPECT_EQ(SaveManager::GetChallengingUnlockState(), 1);
    EXPECT_FALSE(achievement("ach_all_the_stars").unlocked);
    // a later start-up finds Challenging unlocked and does not report; the sign-in does
    GameProgress::Instance()->CalculateStarInfo(records);
    gpm().OnSignIn();
    step(3);
    EXPECT_TRUE(achievement("ach_all_the_stars").unlocked);
}

TEST_F(ServicesTest, AnalyticsWritesOneJsonLinePerEvent) {
    startPlayer();
    // Starts at 990 XP, 10 short of level 2, so that one race crosses two level limits and the log
    // must hold two LevelUp lines.
    GameProgress::Instance()->Data().setXP(1000 - 10);
    buildRaceWithResults();
    EventManager::RaceStarted();
    timeLeft(5);
    finishRace(true);
    std::ifstream in(AnalyticsLog::path());
    std::vector<std::string> events;
    std::string line;
    while (std::getline(in, line)) {
        auto j = nlohmann::json::parse(line);  // throws on a line that is not JSON
        ASSERT_TRUE(j.contains("time"));
        events.push_back(j["event"].get<std::string>());
        if (events.back() == "RaceFinish") {
            EXPECT_EQ(j["label"], "TimeChallange / Normal");
            EXPECT_EQ(j["star"], 3);
        }
        if (events.back() == "EarnedCoins") {
            EXPECT_EQ(j["value"], gom->totalEarnedCoins);
        }
        // The two level-ups reach levels 2 and 3, so neither line may report less than 2.
        if (events.back() == "LevelUp") {
            EXPECT_GE(j["value"].get<int>(), 2);
        }
    }
    // 10 XP fill level 1 and the next 1200 level 2: two level-ups
    EXPECT_EQ(events, (std::vector<std::string>{"RaceStart", "EarnedCoins", "LevelUp", "LevelUp", "RaceFinish"}));
}

TEST(SettingsTest, TheUserFileAndTheEnvironmentOverrideTheShippedIds) {
    char tmpl[] = "/tmp/gaterush-settings-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    std::ofstream(dir + "/settings.json")
        << R"({"gameServices":{"leaderboards":{"TotalScore":"shipped","LeaderboardDict":{"RacePark_1":"a"}}}})";
    std::ofstream(dir + "/user.json") << R"({"gameServices":{"leaderboards":{"TotalScore":"mine"}}})";
    // Later layers win: the shipped file, then the user's file, then the environment. Double
    // underscores separate the keys of a path, while the single one in RacePark_1 belongs to the
    // key. The text "false" has to become a JSON boolean to equal false here.
    auto merged = Settings::merge(dir, dir + "/user.json",
                                  {"PATH=/bin", "GATERUSH_SETTING__gameServices__leaderboards__LeaderboardDict__RacePark_1=b",
                                   "GATERUSH_SETTING__analytics__enabled=false"});
    EXPECT_EQ(merged["gameServices"]["leaderboards"]["TotalScore"], "mine");
    EXPECT_EQ(merged["gameServices"]["leaderboards"]["LeaderboardDict"]["RacePark_1"], "b");
    EXPECT_EQ(merged["analytics"]["enabled"], false);
    // Opening the file again empties it first, and the temporary stream closes at the end of the
    // statement, so merge reads just this broken text. It must throw rather than fall back to the
    // shipped values.
    std::ofstream(dir + "/user.json") << "{ not json";
    EXPECT_THROW(Settings::merge(dir, dir + "/user.json", {}), std::exception);
    std::filesystem::remove_all(dir);
}

}  // namespace
