/*
 * Plays small time-challenge races, where a clock counts down and gates add time, and checks the
 * rules behind them. Tests without a scene call static functions directly: gate times from tables,
 * the pop-up text and the star limits. Scene tests build a race, step one frame so that it sets
 * itself up, then raise EventManager events in place of a car driving through a gate. They read
 * the outcome from the timer, the panels, the gate colliders, the log and the sounds recorded by
 * the fixture.
 */
#include <algorithm>
#include <vector>

#include "engine/ui/Text.h"
#include "game/core/DebugModeControl.h"
#include "game/core/TDebug.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/RaceAudio.h"
#include "game/race/ScoreManager.h"
#include "game/race/ScreenFlash.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "tests/game/race/RaceTestScene.h"

using game::Difficulty;
using game::EventManager;
using game::TimeChallangeManager;

// The three lists of a table hold the allowance at pilot levels 1, 10 and 20; levels between them
// are blended linearly from the two nearest lists.
TEST(GateTimes, InterpolatesByPilotLevelAndCutsChallenging) {
    // one gate: Normal 30/20/10, Hard 18/14/12
    std::vector<game::TimeChallanges> tables{racetest::table(Difficulty::Normal, {30}, {20}, {10}),
                                             racetest::table(Difficulty::Hard, {18}, {14}, {12})};
    // Hard at level 5 lies 4/9 of the way from 18 down to 14, so 16.22, written here as 14 + 4 * 5
    // / 9. Challenging starts from the Hard value and is cut: 14 - 0.6 = 13.4 at level 10, but 13
    // - 0.4 = 12.6 at level 15, so the cut is smaller at the higher level.
    struct Case {
        Difficulty d;
        int level;
        float expected;
    } cases[] = {
        {Difficulty::Normal, 1, 30},
        {Difficulty::Normal, 10, 20},
        {Difficulty::Normal, 20, 10},
        {Difficulty::Normal, 11, 19},  // 9/10 weight on the level-10 value
        {Difficulty::Hard, 5, 14 + 4.0f * 5 / 9},
        {Difficulty::Challenging, 5, 13.4f + 4.0f * 5 / 9},
        {Difficulty::Challenging, 10, 13.4f},
        {Difficulty::Challenging, 15, 12.6f},
        {Difficulty::Challenging, 1, 17.4f},
        {Difficulty::Hard, 10, 14},
    };
    for (auto& c : cases) {
        auto times = TimeChallangeManager::GateTimesFor(tables, c.d, c.level);
        // Stops the test before times[0] is read from an empty list.
        ASSERT_EQ(times.size(), 1u);
        EXPECT_NEAR(times[0], c.expected, 1e-4f) << game::enumName(c.d) << " level " << c.level;
    }
}

// Challenging has no table of its own and is worked out from Hard, so a set holding Normal alone
// gives an empty list for both instead of falling back to Normal.
TEST(GateTimes, MissingTablesGiveNoAllowances) {
    std::vector<game::TimeChallanges> onlyNormal{racetest::table(Difficulty::Normal, {30}, {20}, {10})};
    EXPECT_TRUE(TimeChallangeManager::GateTimesFor(onlyNormal, Difficulty::Hard, 1).empty());
    EXPECT_TRUE(TimeChallangeManager::GateTimesFor(onlyNormal, Difficulty::Challenging, 1).empty());
    // The expected finish time of a track is the plain sum of its allowances: 1.5 + 2.5 + 3 = 7.
    EXPECT_EQ(TimeChallangeManager::CalculateTotalAverageTrackFinishTime({1.5f, 2.5f, 3}), 7.0f);
}

// Guards the content files as well as the loader: Normal has to come first and Hard second, and
// every table of a track has to list the same number of gates.
TEST(GateTimes, ShippedTablesLoadAndMatchEachOther) {
    for (const char* track : {"RacePark_1", "RacePark_2"}) {
        auto tables =
            game::loadGateTimesFile(std::string(GATERUSH_CONTENT_DIR) + "/gatetimes/" + track + ".json");
        ASSERT_GE(tables.size(), 2u) << track;
        EXPECT_EQ(tables[0].dificulty, Difficulty::Normal);
        EXPECT_EQ(tables[1].dificulty, Difficulty::Hard);
        for (auto& t : tables) EXPECT_EQ(t.gateTimesForLevel1.size(), tables[0].gateTimesForLevel1.size());
    }
    EXPECT_THROW(game::loadGateTimesFile("/nonexistent/gatetimes/none.json"), std::runtime_error);
    // A track name with a path separator in it, or an empty one, has to throw rather than be
    // turned into a file path.
    for (const char* name : {"../settings", "a/b", "", "..\\x"})
        EXPECT_THROW(game::loadGateTimes(name), std::runtime_error) << name;
}

// Records each sound the race asks for in place of playing it, so tests can count gate sounds or
// require silence.
class TimeChallangeScene : public racetest::RaceSceneTest {
  protected:
    std::vector<game::RaceAudio::Sound> sounds;
    // The base set-up runs first; the recording player is then in place before a test builds its
    // race.
    void SetUp() override {
        RaceSceneTest::SetUp();
        game::RaceAudio::setPlayer([this](game::RaceAudio::Sound s) { sounds.push_back(s); });
    }
    // A gate is switched on and off through its collider, so this tells whether a car could
    // trigger it now.
    bool gateEnabled(int i) const {
        return gates[static_cast<std::size_t>(i)]->getComponent<engine::Collider>()->enabled();
    }
};

TEST_F(TimeChallangeScene, InitRaceCountsDownFromTheFirstAllowance) {
    // Switched on before the race is built, because the log lines checked below are written while
    // the race sets itself up.
    game::TDebug::IsEnabled(true);
    buildRace(Difficulty::Normal);
    step(1);
    auto& m = *race.timeChallangeManager;
    EXPECT_EQ(m.timeChallangesTimeList, (std::vector<float>{10, 12, 8}));
    EXPECT_EQ(m.TimeChallangesCollidersArray().size(), 3u);
    EXPECT_EQ(gates[0]->layer, engine::GameObject::IgnoreRaycastLayer);
    // False means the clock runs down towards zero instead of counting the driven time up.
    EXPECT_FALSE(race.timer->isTimerIncrement);
    EXPECT_EQ(race.timer->getCurrentTime(), 10.0f);
    // The sum of the three allowances, 10 + 12 + 8.
    EXPECT_EQ(race.scoreManager->totalAverageTrackFinishTime, 30.0f);
    EXPECT_EQ(countLog(engine::LogLevel::Error, "difficulty=Normal"), 1);
    EXPECT_TRUE(logged("timeChallangesTimeList [0]=10"));
    // exactly one game-type object is live
    EXPECT_TRUE(engine::GameObject::find("Time Challange Gates"));
    EXPECT_FALSE(engine::GameObject::find("Speed Traps"));
    EXPECT_FALSE(engine::GameObject::find("AI Car Race Manager"));
    EXPECT_TRUE(race.ui->timeChallangePanel->activeSelf());
    EXPECT_FALSE(race.ui->speedTrapPanel->activeSelf());
    // A time challenge ranks nobody, so the position stays 0.
    EXPECT_EQ(race.controller->GetPlayerPosition(), 0);
    // the clock holds until GO!
    run(1.0f);
    EXPECT_EQ(race.timer->getCurrentTime(), 10.0f);
}

TEST_F(TimeChallangeScene, PilotLevelAndDifficultyChooseTheAllowances) {
    // The pilot level has to be in place before the race is built, since the allowances are worked
    // out during set-up.
    game::DebugModeControl::SetProfilePilotLevelReader([] { return 10; });
    game::TDebug::IsEnabled(true);  // the difficulty line goes to the developer log
    buildRace(Difficulty::Challenging);
    step(1);
    auto& list = race.timeChallangeManager->timeChallangesTimeList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_NEAR(list[0], 14 - 0.6f, 1e-4f);  // the Hard table, cut
    EXPECT_EQ(countLog(engine::LogLevel::Error, "difficulty=Challenging"), 1);
}

// Passing gate i sets the clock to the time left plus the allowance at i + 1, and moves the
// enabled collider on by one gate.
TEST_F(TimeChallangeScene, GatesCarryTheTimeLeftIntoTheNextAllowance) {
    buildRace();
    step(1);
    EventManager::TimeChallangeEntered(0, 3.5f);
    // 3.5 s left plus the second allowance of 12 s.
    EXPECT_NEAR(race.timer->getCurrentTime(), 15.5f, 1e-5f);
    EXPECT_EQ(race.ui->timeDifferenceText->text, "+03:50");
    EXPECT_TRUE(race.ui->timeDifferenceText->transform().parent()->gameObject().activeSelf());
    // The passed gate goes off so that it cannot pay twice, and the next one comes on.
    EXPECT_FALSE(gateEnabled(0));
    EXPECT_TRUE(gateEnabled(1));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), game::RaceAudio::Sound::Gate), 1);
    ASSERT_TRUE(game::ScreenFlash::instance);
    EXPECT_TRUE(game::ScreenFlash::instance->isFlashing);
    // the pop-up fades and hides itself
    run(1.2f);
    EXPECT_FALSE(race.ui->timeDifferenceText->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(game::ScreenFlash::instance->isFlashing);

    // the last gate keeps the time left and switches nothing
    EventManager::TimeChallangeEntered(2, 4.25f);
    // No allowance follows index 2, the last of three, so the 4.25 s stay as they are.
    EXPECT_NEAR(race.timer->getCurrentTime(), 4.25f, 1e-5f);
    EXPECT_TRUE(gateEnabled(2));
}

// A gate touched with zero or less on the clock must not revive the race, and with isTestBuild set
// it must not alter the measured time either.
TEST_F(TimeChallangeScene, GatesGiveNothingOnceTimeRanOutOrInACalibrationRun) {
    buildRace();
    step(1);
    struct Case {
        bool testBuild;
        float left;
    } cases[] = {{false, 0.0f}, {false, -0.01f}, {true, 5.0f}};
    for (auto& c : cases) {
        race.timeChallangeManager->isTestBuild = c.testBuild;
        // The clock is set to the same value the event reports, so a changed reading can only come
        // from the gate handling.
        race.timer->setCurrentTime(c.left);
        EventManager::TimeChallangeEntered(0, c.left);
        EXPECT_EQ(race.timer->getCurrentTime(), c.left);
        EXPECT_TRUE(gateEnabled(0));
        EXPECT_TRUE(sounds.empty());
    }
}

// Index 5 is beyond the three gates: the wrong set-up is logged and the clock takes the time left,
// without reading past the list.
TEST_F(TimeChallangeScene, GateOutsideTheGateListIsReported) {
    buildRace();
    step(1);
    EventManager::TimeChallangeEntered(5, 2.0f);
    EXPECT_TRUE(
        logged("Time challange checkpointleri, Time Challanges Gates gameobjectinin altında olmalı!"));
    EXPECT_NEAR(race.timer->getCurrentTime(), 2.0f, 1e-5f);  // no allowance after it
}

TEST_F(TimeChallangeScene, DeveloperGateCountCheckNamesTheTable) {
    auto tables = racetest::defaultTables();
    // Shortens just the Hard table to two gates. The race runs on Normal, so the message also
    // shows that tables not in use are checked: 3 gates against 2 times.
    tables[1].gateTimesForLevel1 = {1, 2};
    tables[1].gateTimesForLevel10 = {1, 2};
    tables[1].gateTimesForLevel20 = {1, 2};
    auto* dev = engine::GameObject::create("Developer");
    dev->addComponent<game::DebugModeControl>()->debugModeOn = true;
    // Keeps the developer object, and with it the debug mode, alive when building the race loads a
    // scene.
    engine::dontDestroyOnLoad(dev);
    buildRace(Difficulty::Normal, tables);
    step(1);
    EXPECT_EQ(
        countLog(
            engine::LogLevel::Error,
            "Hard zorluk seviyesinde  Times Per Gate sayisi Time challange Gate sayısına eşit olmalı 3 != 2"),
        1);
    EXPECT_FALSE(logged("Normal zorluk seviyesinde"));
}

// The text holds seconds and hundredths but no minutes: 75.5 s leaves 15 after the wrap at sixty
// and reads "+15:50".
TEST(TimeGainText, SecondsWrapAtSixty) {
    struct Case {
        float t;
        const char* text;
    } cases[] = {{3.25f, "+03:25"}, {12.5f, "+12:50"}, {75.5f, "+15:50"}, {3.5f, "+03:50"}};
    for (auto& c : cases) EXPECT_EQ(game::GameTypeUIManager::TimeDifferenceText(c.t), c.text) << c.t;
}

// Limits are inclusive and depend on difficulty: Normal needs 5, 3 and 1 s for three, two and one
// stars, while 3 s already earns three on Hard.
TEST(StarRule, TimeLeftAndPlaces) {
    struct Case {
        float left;
        Difficulty d;
        int stars;
    } cases[] = {{5.0f, Difficulty::Normal, 3},     {4.99f, Difficulty::Normal, 2},
                 {3.0f, Difficulty::Normal, 2},     {1.0f, Difficulty::Normal, 1},
                 {0.99f, Difficulty::Normal, 0},    {3.0f, Difficulty::Hard, 3},
                 {2.0f, Difficulty::Hard, 2},       {1.5f, Difficulty::Challenging, 1},
                 {0.0f, Difficulty::Challenging, 0}};
    for (auto& c : cases)
        EXPECT_EQ(game::GameTypeInGameController::StarsForTimeLeft(c.left, c.d), c.stars)
            << c.left << " " << game::enumName(c.d);
    // Indexed by place. Place 0, meaning no placing, and places after the third earn nothing.
    int byPlace[] = {0, 3, 2, 1, 0, 0};
    for (int place = 0; place <= 5; ++place)
        EXPECT_EQ(game::GameTypeInGameController::StarsForPlace(place), byPlace[place]) << place;
}

// The countdown must report the lost race a single time, and a win that comes first must silence
// it.
TEST_F(TimeChallangeScene, FinishCountdownFailsTheRaceOnceAndAWinStopsIt) {
    buildRace();
    step(1);
    std::vector<bool> ends;
    EventManager::OnGameOver.add(this, std::function<void(bool)>([&](bool ok) { ends.push_back(ok); }));
    auto& ui = *race.ui;
    ui.StartCountdown(10);
    EXPECT_TRUE(ui.countdownText->transform().parent()->gameObject().activeSelf());
    // One frame of 0.25 s takes 10 s to 9.75 s, shown as minutes, seconds and hundredths.
    step(1, 0.25f);
    EXPECT_EQ(ui.countdownText->text, "00:09:75");
    // Runs well past the end, so a second report from later frames would show up in the list.
    run(12.0f, 0.25f);
    EXPECT_EQ(ends, std::vector<bool>{false});
    EXPECT_FALSE(ui.countdownText->transform().parent()->gameObject().activeSelf());

    // Clears the finished state left by the first countdown, so a second one can be tried in the
    // same scene.
    ui.isRaceFinished = false;
    ui.StartCountdown(5);
    EventManager::GameOver(true);
    EXPECT_FALSE(ui.isCountdownWorking);
    run(6.0f, 0.25f);
    // The added true comes from the win itself; 6 s of frames outlast the 5 s countdown without
    // another false.
    EXPECT_EQ(ends, (std::vector<bool>{false, true}));
}
