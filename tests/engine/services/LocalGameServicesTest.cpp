/*
 * Runs the local game services against a real database file: sign-in, leaderboards, achievements,
 * the screens that list them and the player's picture. Each test has its own temporary directory,
 * and services built from config() within a test share one file, so one can read what another
 * stored. Answers come through callbacks on a later frame, so a test makes its calls, steps the
 * engine and then looks at what the callbacks captured. Reports count only after a successful
 * signIn.
 */
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/services/GameServicesScreens.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/ProfilePicture.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace engine::services;

namespace {

class LocalServicesTest : public testsupport::EngineTest {
  protected:
    std::string dir;
    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-services-XXXXXX";
        // mkdtemp writes the generated name over the six X characters, so the template has to be a
        // writable array and not a pointer to a literal.
        dir = mkdtemp(tmpl);
    }
    void TearDown() override {
        EngineTest::TearDown();
        // The services are locals of the test bodies, so they are gone by the time their database
        // file is removed.
        std::filesystem::remove_all(dir);
    }
    LocalServicesConfig config(const std::string& player = "You") {
        LocalServicesConfig c;
        c.databasePath = dir + "/services.db";
        c.playerName = player;
        // The tests rely on how the two boards differ: the first ranks high values on top, the
        // second low ones, which it shows as times.
        c.boards = {{"total", "Total Score", false, false}, {"track", "RacePark_1", true, true}};
        // The last number is the count of steps to unlock, and 0 means the achievement does not
        // count steps. The target for "races" is 3, whatever its title says.
        c.achievements = {{"welcome", "Welcome", 0}, {"races", "25 Races", 3}};
        return c;
    }
    bool signIn(LocalGameServices& s) {
        // Two flags, because a refusal and an answer that never came would both leave answer
        // false.
        bool answer = false, answered = false;
        s.authenticate([&](bool ok) {
            answer = ok;
            answered = true;
        });
        EXPECT_FALSE(answered) << "answers arrive on a later frame";
        step();
        EXPECT_TRUE(answered);
        return answer;
    }
};

TEST_F(LocalServicesTest, BoardsKeepEachPlayersBestAndRankPlayerCentred) {
    {
        // The rival posts through a service of its own that is closed at the end of this block, so
        // the rows reach the next service only through the file.
        LocalGameServices other(config("Rival"));
        ASSERT_TRUE(signIn(other));
        other.reportScore("total", 5000);
        other.reportScore("track", 61000);
    }
    LocalGameServices s(config());
    ASSERT_TRUE(signIn(s));
    struct Post {
        const char* board;
        long long value;
    } posts[] = {{"total", 3000},  {"total", 7000},  {"total", 6000},
                 {"track", 65000}, {"track", 60000}, {"track", 64000}};
    // The best value is in the middle each time: 7000 is followed by 6000, and 60000 by the slower
    // 64000. Keeping the last post instead of the best would fail on both boards.
    for (auto& p : posts) s.reportScore(p.board, p.value);
    step();
    // higher is better on the total, lower on a best time; a worse post changes nothing
    auto total = s.boardRows("total");
    ASSERT_EQ(total.size(), 2u);
    EXPECT_EQ(total[0].player, "You");
    EXPECT_EQ(total[0].value, 7000);
    auto track = s.boardRows("track");
    EXPECT_EQ(track[0].player, "You");
    EXPECT_EQ(track[0].value, 60000);

    ScoreAnswer answer;
    // With room for one row centred on the player, that row must be the player's own.
    s.loadScores({"track", true, 1}, [&](const ScoreAnswer& a) { answer = a; });
    step();
    ASSERT_TRUE(answer.valid);
    ASSERT_TRUE(answer.player);
    EXPECT_EQ(answer.player->rank, 1);
    ASSERT_EQ(answer.rows.size(), 1u);
    EXPECT_EQ(answer.rows[0].player, "You");

    // answer still holds the valid result from above, so it turns invalid only if this callback
    // really runs.
    s.loadScores({"no-such-board", true, 1}, [&](const ScoreAnswer& a) { answer = a; });
    step();
    EXPECT_FALSE(answer.valid);
}

TEST_F(LocalServicesTest, SignedOutOrFailedReportsAreRefusedAndNothingIsStored) {
    auto c = config();
    c.failSignIn = true;
    LocalGameServices failing(c);
    EXPECT_FALSE(signIn(failing));
    EXPECT_FALSE(failing.authenticated());
    bool ok = true;
    failing.reportScore("total", 100, [&](bool r) { ok = r; });
    step();
    EXPECT_FALSE(ok);

    LocalGameServices s(config());
    ASSERT_TRUE(signIn(s));
    s.signOut();
    s.reportProgress("welcome", 100, [&](bool r) { ok = r; });
    step();
    EXPECT_FALSE(ok);
    // Both services use the same file, so this would also show a score stored by the one whose
    // sign-in failed.
    EXPECT_TRUE(s.boardRows("total").empty());
    for (auto& a : s.achievements()) EXPECT_FALSE(a.unlocked) << a.id;
}

TEST_F(LocalServicesTest, IncrementsCountUpToTheTargetAndUnlockIt) {
    LocalGameServices s(config());
    ASSERT_TRUE(signIn(s));
    bool unknown = true;
    s.incrementAchievement("races", 1);
    s.incrementAchievement("races", 1);
    s.incrementAchievement("welcome", 1, [&](bool r) { unknown = r; });  // not incremental
    // Fetches the list afresh on each call, so every check sees the current state. An unknown id
    // gives a default state.
    auto state = [&](const std::string& id) {
        for (auto& a : s.achievements())
            if (a.id == id) return a;
        return AchievementState{};
    };
    EXPECT_EQ(state("races").steps, 2);
    EXPECT_FALSE(state("races").unlocked);
    // 2 + 5 would be 7, but the count stops at the target of 3.
    s.incrementAchievement("races", 5);
    EXPECT_EQ(state("races").steps, 3);
    EXPECT_TRUE(state("races").unlocked);
    s.reportProgress("welcome", 100);
    EXPECT_TRUE(state("welcome").unlocked);
    step();
    EXPECT_FALSE(unknown);

    // a new run reads what the file holds
    LocalGameServices again(config());
    // Read without signing in: entry 0 is "welcome", unlocked by the first service.
    EXPECT_TRUE(again.achievements()[0].unlocked);
}

TEST_F(LocalServicesTest, TheServiceScreensListBoardsAndAchievements) {
    LocalGameServices s(config());
    s.showLeaderboardUI({});
    EXPECT_EQ(engine::GameObject::find("GameServicesUI"), nullptr) << "nothing opens while signed out";
    ASSERT_TRUE(signIn(s));
    // In milliseconds: 83456 is 83 s and 456 ms, shown as 01:23.456. Boards and rows are numbered
    // from 0, so Board1 is the track.
    s.reportScore("track", 83456);
    s.showLeaderboardUI({});
    auto* row = engine::GameObject::find("GameServicesUI/Leaderboards/BoardsView/Boards/Board1/Row0");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getComponent<engine::ui::Text>()->text, "1. You   01:23.456");
    s.incrementAchievement("races", 2);
    s.showAchievementsUI();
    step();
    auto* state = engine::GameObject::find("GameServicesUI/Achievements/Row1/State");
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getComponent<engine::ui::Text>()->text, "2 / 3");
    EXPECT_EQ(engine::GameObject::find("GameServicesUI/Leaderboards"), nullptr);
}

}  // namespace

namespace {

// The player's name and picture come with the sign-in and go with the sign-out.
TEST_F(LocalServicesTest, SignedInPlayerHasANameAndA96PixelPicture) {
    LocalGameServices s(config("Ada Lovelace"));
    EXPECT_EQ(s.playerName(), "");
    EXPECT_EQ(s.profilePicture(), nullptr);
    ASSERT_TRUE(signIn(s));
    EXPECT_EQ(s.playerName(), "Ada Lovelace");
    auto picture = s.profilePicture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 96);
    EXPECT_EQ(picture->height, 96);
    EXPECT_EQ(picture->rgba, makeProfilePicture("Ada Lovelace", 96)->rgba);
    s.signOut();
    EXPECT_EQ(s.profilePicture(), nullptr);
}

}  // namespace
