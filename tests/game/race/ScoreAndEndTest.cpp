/*
 * Checks how a race is scored and what the screens, sound and game time do when it ends, pauses,
 * restarts or is about to quit, along with the wrong-way warning and the garage's bonus total.
 * Tests build a race, set the clock or raise events, then read score lines, texts and active
 * flags. Score tests call the count directly, while end tests raise GameOver and let time run
 * until the summary appears. Time scale and the audio hooks are shared beyond a single scene.
 */
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/race/GUIManager.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/GameTypeManager.h"
#include "game/race/RaceAudio.h"
#include "game/race/RaceManager.h"
#include "game/race/ScoreManager.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "game/race/TotalBonusHolder.h"
#include "game/race/WrongWayScript.h"
#include "game/race/standin/QuitDialog.h"
#include "game/race/standin/RaceSummary.h"
#include "tests/game/race/RaceTestScene.h"

using game::BonusScores;
using game::EventManager;

class ScoreScene : public racetest::RaceSceneTest {
  protected:
    int line(BonusScores b) const { return race.scoreManager->bonusScores.at(b).score(); }
};

TEST_F(ScoreScene, BonusLinesOfARace) {
    // The rows can be worked by hand. Five seconds left give three stars at 1200 each, less those
    // saved: 3 - 2 pays 1200. Leads pay 600 a gate beyond two, up to seven, so 9 counts as 7 and
    // pays 5 x 600 = 3000. Air time of 1.25 s pays 600, or 480 a second, and 0.001 s rounds 0.48
    // up to 1.
    struct Case {
        const char* name;
        bool success;
        float clockLeft;
        int gateLead;
        float air;
        bool crash;
        int savedStars;
        // expected
        int finishTime, runaway, airTime, star, noCrash, leadAfter;
    } cases[] = {
        // Time Challenge: clock shows time left, so the finish-time bonus is the capped 3200
        {"finished with 5 s left", true, 5.0f, 0, 0, false, 0, 3200, 0, 0, 3600, 2200, 0},
        {"4.99 s left is two stars", true, 4.99f, 0, 0, false, 0, 3200, 0, 0, 2400, 2200, 0},
        {"saved stars pay only the new ones", true, 5.0f, 0, 0, false, 2, 3200, 0, 0, 1200, 2200, 0},
        {"lead of 9 pays 3000 and is kept as 7", true, 1.0f, 9, 0, true, 0, 3200, 3000, 0, 1200, 0, 7},
        {"lead of 2 pays nothing", true, 1.0f, 2, 1.25f, false, 1, 3200, 0, 600, 0, 2200, 2},
        {"air time rounds up", true, 0.5f, 3, 0.001f, false, 0, 3200, 600, 1, 0, 2200, 3},
        {"a failed race has only the air line", false, 0.0f, 5, 1.25f, false, 0, 0, 0, 600, 0, 0, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::reset();
        buildRace();
        step(1);
        auto& s = *race.scoreManager;
        engine::GameObject* car = engine::GameObject::create("Player");
        EventManager::CarLoaded(car);
        s.savedStars = c.savedStars;
        if (c.crash) EventManager::Crash(car);
        EventManager::Crash(nullptr);  // somebody else's crash changes nothing
        // No frame is stepped from here to the count, so the clock keeps exactly this value and
        // 4.99 stays just under the three star limit.
        race.timer->setCurrentTime(c.clockLeft);
        s.gateDifferenceOfPlayerToSecondOpponent = c.gateLead;
        s.AirTimeTotal(c.air);
        s.CalculateTotalScore(c.success);
        EXPECT_EQ(line(BonusScores::raceFinishBonus), c.success ? 7000 : 0);
        EXPECT_EQ(line(BonusScores::finishTimeBonus), c.finishTime);
        EXPECT_EQ(line(BonusScores::runAwayWinnerBonus), c.runaway);
        EXPECT_EQ(line(BonusScores::airTimeBonus), c.airTime);
        EXPECT_EQ(line(BonusScores::starBonus), c.star);
        EXPECT_EQ(line(BonusScores::noCrashBonus), c.noCrash);
        EXPECT_EQ(line(BonusScores::nearMissBonus), 0);
        EXPECT_EQ(s.gateDifferenceOfPlayerToSecondOpponent, c.leadAfter);
    }
}

TEST_F(ScoreScene, FinishTimeBonusFollowsTheTimeUnderTheAllowances) {
    buildRace();
    step(1);
    auto& s = *race.scoreManager;
    // Time under the total pays 400 a second: 30 - 28.5 = 1.5 s gives 600, 0.001 s gives 0.4 and
    // rounds up to 1, and 20 s would give 8000 but stops at 3200. At or over the total it pays
    // nothing, which covers a total of 0.
    struct Case {
        float total, clock;
        int expected;
    } cases[] = {{30, 28.5f, 600}, {30, 30, 0}, {30, 35, 0}, {30, 10, 3200}, {0, 5, 0}, {30, 29.999f, 1}};
    for (auto& c : cases) {
        s.totalAverageTrackFinishTime = c.total;
        race.timer->setCurrentTime(c.clock);
        // The same race is counted repeatedly, so a count has to replace the earlier line rather
        // than add to it.
        s.CalculateTotalScore(true);
        EXPECT_EQ(line(BonusScores::finishTimeBonus), c.expected) << c.total << " " << c.clock;
    }
}

TEST_F(ScoreScene, LinesComeInResultsOrder) {
    buildRace();
    step(1);
    int i = 0;
    // Comparing the kinds with a running number proves both their order and the absence of gaps, 0
    // to 6.
    for (auto& [kind, attr] : race.scoreManager->bonusScores) EXPECT_EQ(game::toInt(kind), i++);
    EXPECT_EQ(i, 7);
}

class RaceEndScene : public racetest::RaceSceneTest {};

TEST_F(RaceEndScene, OnlyTheFirstEndCountsAndTheSummaryFollows) {
    buildRace();
    step(1);
    race.timer->setCurrentTime(6.0f);
    EventManager::GameOver(true);
    EXPECT_TRUE(race.raceManager->isGameOverWorkedOnce);
    EXPECT_EQ(race.screens->raceCompleteText->text, "RACE FINISHED");
    EXPECT_TRUE(race.screens->raceCompleteText->transform().parent()->gameObject().activeSelf());
    EXPECT_FALSE(race.screens->indicatorGroup->activeSelf());
    EXPECT_FALSE(race.screens->miniMap->activeSelf());
    EXPECT_FALSE(race.screens->pauseButton->activeSelf());
    EXPECT_FALSE(race.screens->drivingControlsCanvas->activeSelf());
    EventManager::GameOver(false);  // time running out after the finish is ignored
    EXPECT_EQ(race.screens->raceCompleteText->text, "RACE FINISHED");
    // The summary waits behind the banner: still absent 1.4 s after the end, there by 1.6 s.
    run(1.4f);
    EXPECT_FALSE(race.summary->isDone);
    run(0.2f);
    ASSERT_TRUE(race.summary->isDone);
    EXPECT_TRUE(race.summary->success);
    EXPECT_TRUE(race.screens->gameOverPanel->activeSelf());
    EXPECT_EQ(race.summary->stars, 3);
    EXPECT_EQ(race.summary->score, 7000 + 3200 + 3600 + 2200);
    EXPECT_NE(race.summary->summaryText->text.find("SCORE  16000"), std::string::npos);
    EXPECT_NE(race.summary->summaryText->text.find("STARS  3/3"), std::string::npos);
}

TEST_F(RaceEndScene, ClockRunningOutFailsTheRace) {
    buildRace();
    step(1);
    race.timer->isTimerEnabled = true;
    race.timer->setCurrentTime(0.05f);
    run(2.0f);
    EXPECT_EQ(race.screens->raceCompleteText->text, "RACE FAILED");
    ASSERT_TRUE(race.summary->isDone);
    EXPECT_FALSE(race.summary->success);
    EXPECT_EQ(race.summary->stars, 0);
    EXPECT_EQ(race.summary->score, 0);
}

// The pause button, as the player taps it: the race clock all but stops and the sound is muted
// while the pause panel shows; its resume button runs the race on.
TEST_F(RaceEndScene, PauseStopsTheRaceAndResumeRunsItOn) {
    buildRace();
    std::vector<bool> mutes;
    // The hook records calls in a local vector by reference, so it is taken out again at the end
    // of the test, before that vector goes away.
    game::RaceAudio::setMuter([&](bool m) { mutes.push_back(m); });
    step(1);
    race.timer->isTimerEnabled = true;
    race.timer->setCurrentTime(10.0f);
    run(1.0f);
    const float running = race.timer->getCurrentTime();
    EXPECT_NEAR(running, 9.0f, 0.05f);
    mutes.clear();  // the race screen unmuted itself when it started
    EXPECT_FALSE(race.screens->pausePanel->activeSelf());

    race.screens->pauseButton->getComponent<engine::ui::Button>()->click();
    EXPECT_TRUE(race.screens->pausePanel->activeSelf());
    EXPECT_EQ(mutes, std::vector<bool>{true});
    // run goes on at real speed while game time is scaled by 0.00001, so five seconds move the
    // clock by about 0.00005 s, well within the tolerance.
    run(5.0f);
    EXPECT_NEAR(race.timer->getCurrentTime(), running, 0.01f) << "the clock ran on under the pause panel";
    EXPECT_FALSE(race.summary->isDone);

    auto* resume = race.screens->pausePanel->transform().find("Resume");
    ASSERT_TRUE(resume);
    resume->gameObject().getComponent<engine::ui::Button>()->click();
    EXPECT_FALSE(race.screens->pausePanel->activeSelf());
    // Comparing the whole list also catches a doubled call: one mute for the pause, one unmute for
    // the resume.
    EXPECT_EQ(mutes, (std::vector<bool>{true, false}));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    run(1.0f);
    EXPECT_NEAR(race.timer->getCurrentTime(), running - 1.0f, 0.05f);
    game::RaceAudio::setMuter(nullptr);
}

class WrongWayScene : public racetest::RaceSceneTest {};

TEST_F(WrongWayScene, ShowsOnAnEarlierCheckpointAndFadesAfterTwoSeconds) {
    buildRace();
    step(1);
    auto& w = *race.wrongWay;
    // A number is compared with the one before: 0, 1, 2 go forward and show nothing, 1 after 2
    // shows the warning, and the next 2 hides it at once.
    struct Step {
        int checkpoint;
        float alpha;
    } steps[] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {2, 0}, {1, 1}};
    for (auto& s : steps) {
        w.CheckForWrongWay(s.checkpoint);
        EXPECT_EQ(w.alpha(), s.alpha) << s.checkpoint;
    }
    // Full at 1.9 s and nearly gone at 2.4 s, so the fade falls between; the flag also has to drop
    // by then.
    run(1.9f);
    EXPECT_EQ(w.alpha(), 1.0f);
    run(0.5f);
    EXPECT_LT(w.alpha(), 0.2f);
    EXPECT_FALSE(w.isCouroutinePlaying);
}

// Needs no track, so it builds on the engine fixture alone and makes the garage and texts by hand.
class TotalBonusScene : public testsupport::EngineTest {};

TEST_F(TotalBonusScene, SumsCarAndItemBonusesAndColoursAgainstTheSaved) {
    auto* gm = engine::GameObject::create("GameManager");
    auto* garage = gm->addComponent<game::GarageManager>();
    auto* go = engine::GameObject::create("Bonus");
    auto* holder = go->addComponent<game::TotalBonusHolder>();
    holder->goldText = engine::GameObject::create("Gold", &go->transform())->addComponent<engine::ui::Text>();
    holder->xpText = engine::GameObject::create("XP", &go->transform())->addComponent<engine::ui::Text>();
    game::TuneBonusMap items;
    items[game::tuneTypeEnum::Color] = game::Bonuses(2.5f, 0);
    items[game::tuneTypeEnum::Wheel] = game::Bonuses(0, 0);
    // Car gold 5 plus the colour item's 2.5 gives 7.5; the wheel adds nothing. This total becomes
    // the saved one that later previews are coloured against.
    EventManager::SetTotalSavedBonus(game::Bonuses(5, 0), items);
    EXPECT_EQ(holder->goldText->text, "+%7.5");
    EXPECT_EQ(holder->xpText->text, "+%0");
    EXPECT_EQ(garage->totalBonuses, game::Bonuses(7.5f, 0));
    EXPECT_EQ(holder->goldText->color, engine::vec4(1, 1, 1, 1));
    // The preview swaps the colour item's (2.5, 0) for (0, 10): gold falls to 5, below the saved
    // 7.5, and turns negative; XP rises from 0 to 10 and turns positive.
    EventManager::TuneProductClickedForBonus(game::tuneTypeEnum::Color, game::Bonuses(0, 10));
    EXPECT_EQ(holder->goldText->text, "+%5");
    EXPECT_EQ(holder->xpText->text, "+%10");
    EXPECT_EQ(holder->goldText->color, holder->negativeColor);
    EXPECT_EQ(holder->xpText->color, holder->positiveColor);
    EXPECT_EQ(garage->totalBonuses, game::Bonuses(7.5f, 0));  // previews do not change the saved total
}

TEST_F(RaceEndScene, PauseAndQuitDialogAllButStopTimeAndCancellingResumes) {
    buildRace();
    auto* gui = race.gui;
    auto* quit = race.quit;
    auto* quitScreen = quit->quitScreen;
    std::vector<bool> muted, paused;
    game::RaceAudio::setMuter([&](bool m) { muted.push_back(m); });
    game::RaceAudio::setPauser([&](bool p) { paused.push_back(p); });
    step(1);
    gui->showPauseCanvas();
    EXPECT_TRUE(race.screens->isPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
    EXPECT_EQ(muted.back(), true);
    gui->resumeGameButton();
    EXPECT_FALSE(race.screens->isPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(muted.back(), false);

    // the back key opens the quit dialog, over the pause panel too; cancelling restores time 1
    gui->showPauseCanvas();
    // The back key is fed here and acted on in the next frame, which still updates while time is
    // all but stopped.
    engine::Input::feedBack();
    step(1);
    EXPECT_TRUE(quitScreen->activeSelf());
    // One call in all: opening and closing the pause panel above muted the sound but left this
    // pauser alone.
    EXPECT_EQ(paused, std::vector<bool>{true});
    quit->CancelQuitGame();
    EXPECT_FALSE(quitScreen->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(paused.back(), false);
    EXPECT_FALSE(engine::Application::quitRequested());
    quit->QuitGame();
    EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(RaceEndScene, RestartFromPauseReloadsTheTrackAtNormalSpeed) {
    buildRace();
    auto* gui = race.gui;
    step(1);
    gui->showPauseCanvas();
    race.timer->setCurrentTime(2.0f);
    gui->ReplayFromPause();
    step(1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Looked up by tag because the timer held before the restart belonged to the scene that was
    // replaced.
    auto* timerGO = engine::GameObject::findWithTag("Timer");
    ASSERT_TRUE(timerGO);
    EXPECT_EQ(timerGO->getComponent<game::Timer>()->getCurrentTime(), 10.0f);  // a fresh race
}

TEST_F(RaceEndScene, PauseButtonAndResumeButtonWorkByTouch) {
    buildRace();
    step(2);
    // Press and release fall in separate frames, so the button sees both ends of the tap.
    auto tap = [this](float x, float y) {
        engine::Input::feedPointer(0, x, y, engine::PointerPhase::Began);
        step(1);
        engine::Input::feedPointer(0, x, y, engine::PointerPhase::Ended);
        step(1);
    };
    tap(1220, 50);  // the pause button, top right
    EXPECT_TRUE(race.screens->isPaused());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.00001f);
    tap(640, 320);  // RESUME, middle of the pause panel
    EXPECT_FALSE(race.screens->isPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

namespace {
// Stands in for the AI race's manager: the player's place is set by the test.
class FakePlaceManager : public game::GameTypeManager {
  public:
    // Static so that a test can set the place and read the count without holding the component.
    // They outlive an engine reset, which is why the loop zeroes inits itself.
    static inline int place = 0;
    static inline int inits = 0;
    void InitRace(game::Difficulty) override { ++inits; }
    int GetPlayerPosition() const override { return place; }
};
}  // namespace

TEST_F(ScoreScene, PlacesGiveStarsAndOnlyNewStarsPay) {
    // Places 1, 2, 3 and 4 give 3, 2, 1 and 0 stars. New stars pay 1200 each: first place with one
    // saved pays 2 x 1200 = 2400, and third with one saved pays nothing.
    struct Case {
        int place, saved, stars, starBonus;
    } cases[] = {{4, 0, 0, 0}, {3, 1, 1, 0}, {1, 1, 3, 2400}, {2, 0, 2, 2400}, {1, 3, 3, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.place);
        engine::Engine::reset();
        FakePlaceManager::inits = 0;
        auto* ai = engine::GameObject::create("AI Car Race Manager");
        ai->addComponent<FakePlaceManager>();
        // buildRace loads a scene, and without this the fake would go with the old one before the
        // race could use it.
        engine::dontDestroyOnLoad(ai);
        buildRace(game::Difficulty::Normal, racetest::defaultTables(), 3, 4, game::GameTypes::AIRace);
        step(1);
        EXPECT_EQ(FakePlaceManager::inits, 1);
        EXPECT_FALSE(engine::GameObject::find("Time Challange Gates"));
        FakePlaceManager::place = c.place;
        EXPECT_EQ(race.controller->GetPlayerPosition(), c.place);
        race.scoreManager->savedStars = c.saved;
        race.scoreManager->CalculateTotalScore(true);
        EXPECT_EQ(race.scoreManager->Star(), c.stars);
        EXPECT_EQ(line(BonusScores::starBonus), c.starBonus);
    }
}
