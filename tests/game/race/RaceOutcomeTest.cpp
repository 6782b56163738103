// The race's outcome as data: what the rules put in it, what they leave out after the end, and
// the report and summary made from it.
#include "engine/core/GameObject.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/RaceReport.h"
#include "game/race/ScoreManager.h"
#include "game/race/Timer.h"
#include "game/race/standin/RaceSummary.h"
#include "tests/game/race/RaceTestScene.h"

using game::EventManager;
using game::RaceFailure;

// Starts a test on a race that already runs: SetUp builds the track, steps one frame, announces
// the player's car and turns the clock on, so a test can raise events at once and read what the
// recorder made of them.
class RaceOutcomeScene : public racetest::RaceSceneTest {
  protected:
    engine::GameObject* car = nullptr;
    void SetUp() override {
        RaceSceneTest::SetUp();
        buildRace();
        step(1);
        car = engine::GameObject::create("Player");
        // This event ties the car to the player: later checkpoint and speed trap events carrying
        // it are counted, while the same events from another object are left out.
        EventManager::CarLoaded(car);
        race.timer->isTimerEnabled = true;
    }
    // Gives a reference into the current recorder, so fetch it again after the race is rebuilt.
    const game::RaceOutcome& outcome() const { return race.recorder->outcome(); }
};

TEST_F(RaceOutcomeScene, RecordsThePlayersRaceUntilTheFirstEnd) {
    auto* other = engine::GameObject::create("AI");
    EventManager::CheckPointEntered(car, 0);
    EventManager::CheckPointEntered(other, 0);  // not the player's
    // The two seconds before the gate become its split, checked below to 0.05 s because the clock
    // moves in frames.
    run(2.0f);
    EventManager::TimeChallangeEntered(0, 8.0f);
    EventManager::TimeChallangeEntered(1, -0.1f);  // on an empty clock: nothing
    EventManager::SpeedTrapEntered(car, 0, 201);
    EventManager::SpeedTrapEntered(other, 0, 250);
    race.timer->setCurrentTime(4.5f);
    EventManager::GameOver(true);
    // after the end nothing more is counted
    EventManager::CheckPointEntered(car, 1);
    EventManager::TimeChallangeEntered(1, 3.0f);
    EventManager::GameOver(false);

    const auto& o = outcome();
    EXPECT_TRUE(o.ended);
    EXPECT_TRUE(o.success);
    EXPECT_EQ(o.failure, RaceFailure::None);
    EXPECT_EQ(o.checkpointsPassed, 1);
    EXPECT_EQ(o.checkpointCount, 4);
    EXPECT_EQ(o.gatesPassed, 1);
    EXPECT_EQ(o.gateCount, 3);
    ASSERT_EQ(o.gateSplits.size(), 1u);
    EXPECT_NEAR(o.gateSplits[0], 2.0f, 0.05f);
    EXPECT_EQ(o.trapSpeeds, std::vector<int>{201});
    EXPECT_TRUE(o.clockCountsDown);
    EXPECT_FLOAT_EQ(o.timeLeft(), 4.5f);
    // No time has run since the end, so the results have not been counted yet; that comes later,
    // after the banner.
    EXPECT_FALSE(o.scored);
}

TEST_F(RaceOutcomeScene, SaysWhyARaceFailed) {
    struct Case {
        const char* name;
        void (*end)(game::RaceObjects&);
        RaceFailure expected;
        const char* text;
    } cases[] = {
        {"the clock ran out", [](game::RaceObjects& r) { r.timer->setCurrentTime(0.01f); },
         RaceFailure::TimeRanOut, "TIME RAN OUT"},
        {"the finish countdown ran out",
         [](game::RaceObjects& r) {
             r.timer->isTimerIncrement = true;
             // A fresh race has about ten seconds on its clock, so an end within the two second
             // run has to come from this 0.05 s countdown.
             r.ui->StartCountdown(0.05f);
         },
         RaceFailure::FinishCountdownRanOut, "THE FINISH COUNTDOWN RAN OUT"},
        {"a rule said why",
         [](game::RaceObjects& r) {
             // The reason is noted before the end is raised. With time still on the clock,
             // TimeRanOut can come from nowhere but this note.
             r.recorder->noteFailure(RaceFailure::TimeRanOut);
             EventManager::GameOver(false);
         },
         RaceFailure::TimeRanOut, "TIME RAN OUT"},
        {"nobody said why",
         [](game::RaceObjects& r) {
             r.timer->setCurrentTime(10.0f);
             EventManager::GameOver(false);
         },
         RaceFailure::Other, ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls SetUp once per test, so the loop clears the engine and calls it again
        // to give the next case a new race and new pointers.
        engine::Engine::reset();
        SetUp();
        c.end(race);
        run(2.0f);  // the end, the banner and the results
        const auto& o = outcome();
        ASSERT_TRUE(o.ended);
        EXPECT_FALSE(o.success);
        EXPECT_EQ(o.failure, c.expected);
        EXPECT_EQ(game::failureText(o.failure), c.text);
        ASSERT_TRUE(o.scored);
        EXPECT_EQ(o.stars, 0);
        auto summary = race.summary->summaryText->text;
        EXPECT_EQ(summary.rfind("RACE FAILED\n", 0), 0u) << summary;
        // An empty text is skipped because searching for it would match any summary.
        if (*c.text) EXPECT_NE(summary.find(c.text), std::string::npos) << summary;
        EXPECT_EQ(summary.find("TIME LEFT"), std::string::npos) << summary;
    }
}

TEST_F(RaceOutcomeScene, ResultsAreCountedOnceAndReportedFromTheData) {
    race.timer->setCurrentTime(6.0f);
    EventManager::GameOver(true);
    run(2.0f);
    const auto& o = outcome();
    ASSERT_TRUE(o.scored);
    ASSERT_EQ(o.bonusLines.size(), 7u);
    EXPECT_EQ(o.bonusLines[0].kind, game::BonusScores::raceFinishBonus);
    EXPECT_EQ(o.bonusLines[0].score, 7000);
    // Finish 7000, capped time 3200, three stars at 1200 and no crash 2200 make 16000.
    EXPECT_EQ(o.score, 7000 + 3200 + 3600 + 2200);
    EXPECT_EQ(o.stars, 3);
    // counting again changes nothing, even when the score manager's numbers have moved on
    race.scoreManager->AirTimeTotal(10.0f);
    // Air time added after the first count would raise a fresh total, so an equal score shows that
    // the recorder hands back the stored result.
    EXPECT_EQ(race.recorder->countResults(true).score, o.score);

    auto summary = race.summary->summaryText->text;
    EXPECT_NE(summary.find("TIME LEFT  00:06:"), std::string::npos) << summary;
    // a clock text that says something else does not change the report
    race.timer->myTimer->text = "99:99:99";
    auto j = game::raceOutcomeJson(o);
    EXPECT_EQ(j["result"], "finished");
    EXPECT_EQ(j["banner"], "RACE FINISHED");
    EXPECT_EQ(j["clock"].get<std::string>().substr(0, 6), "00:06:");
    EXPECT_EQ(j["bonusLines"]["RACE FINISH"], 7000);
    EXPECT_EQ(j["score"], o.score);
    EXPECT_EQ(j["failure"], "");
}
