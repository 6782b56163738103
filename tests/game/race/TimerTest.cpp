/*
 * Checks the race clock from its text format to the moment it ends a race. The fixture builds a
 * race and records sounds, race starts and game-over results through EventManager, so tests can
 * count how often each was raised. Tests either raise RaceLoaded and follow the start countdown,
 * or set the timer's fields by hand and step frames of chosen lengths. One frame has to pass after
 * the build before the timer is used.
 */
#include <string>
#include <vector>

#include <cmath>
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/race/RaceAudio.h"
#include "game/race/Timer.h"

#include "tests/game/race/RaceTestScene.h"

using game::EventManager;
using game::RaceAudio;
using game::Timer;

// Minutes may grow past two digits, so 6000 s reads "100:00:00". Negative values and NaN give
// zero, while infinity and huge values stop at the largest text in place of overflowing an
// integer.
TEST(TimerFormat, ClockTexts) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {{75.5f, "01:15:50"},       {0, "00:00:00"},        {-0.2f, "00:00:00"},
                 {59.99f, "00:59:99"},      {6000, "100:00:00"},    {3.25f, "00:03:25"},
                 {INFINITY, "99999:59:99"}, {1e30f, "99999:59:99"}, {NAN, "00:00:00"}};
    for (auto& c : cases)
        EXPECT_EQ(Timer::FormatClock("{0:00}:{1:00}:{2:00}", c.seconds), c.text) << c.seconds;
}

class TimerScene : public racetest::RaceSceneTest {
  protected:
    std::vector<RaceAudio::Sound> sounds;
    int started = 0;
    std::vector<bool> gameOvers;
    // The listeners are added before the race is built, so nothing raised during the build is
    // missed.
    void SetUp() override {
        RaceSceneTest::SetUp();
        RaceAudio::setPlayer([this](RaceAudio::Sound s) { sounds.push_back(s); });
        EventManager::OnRaceStarted.add(this, [this] { ++started; });
        EventManager::OnGameOver.add(this,
                                     std::function<void(bool)>([this](bool ok) { gameOvers.push_back(ok); }));
        buildRace();
    }
    int count(RaceAudio::Sound s) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), s));
    }
};

// READY! and each number last one second: "3" from 1 s, "2" from 2 s, GO! from 4 s. The readings
// are taken at 0.9, 1.1, 2.1 and 4.2 s, clear of the edges.
TEST_F(TimerScene, CountDownShowsReadyNumbersAndGoThenStartsTheClock) {
    step(1);
    EventManager::RaceLoaded();
    EXPECT_EQ(race.timer->preTimerText->text, "READY!");
    EXPECT_FALSE(race.timer->isTimerEnabled);
    run(0.9f);
    EXPECT_EQ(race.timer->preTimerText->text, "READY!");
    run(0.2f);
    EXPECT_EQ(race.timer->preTimerText->text, "3");
    run(1.0f);
    EXPECT_EQ(race.timer->preTimerText->text, "2");
    EXPECT_EQ(started, 0);
    run(2.1f);
    EXPECT_EQ(race.timer->preTimerText->text, "GO!");
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(race.timer->isTimerEnabled);
    // One sound for each of 3, 2 and 1; GO! has its own.
    EXPECT_EQ(count(RaceAudio::Sound::RaceStart01), 3);
    EXPECT_EQ(count(RaceAudio::Sound::RaceStart02), 1);
    // At 5.3 s GO! has had its second and the panel is hidden.
    run(1.1f);
    EXPECT_FALSE(race.timer->preTimerText->transform().parent()->gameObject().activeSelf());
    // a second load of the race does not count down again
    EventManager::RaceLoaded();
    run(5);
    EXPECT_EQ(started, 1);
}

TEST_F(TimerScene, LongCountDownFramesSkipNumbersAndSoundOnlyShownOnes) {
    // Raises the cap on frame time, so that the 1.5 s frames below arrive at full length.
    engine::Time::setMaximumDeltaTime(2.0f);
    step(1);
    EventManager::RaceLoaded();
    step(1, 1.0f);  // READY! over; 3 - 1.0 = 2: "3" is never shown
    EXPECT_EQ(race.timer->preTimerText->text, "2");
    step(1, 1.5f);  // 0.5 -> "1"
    EXPECT_EQ(race.timer->preTimerText->text, "1");
    step(1, 1.5f);  // -1: rounds up to -1, not sounded; GO!
    // Sounds for "2" and "1", the numbers that were shown.
    EXPECT_EQ(count(RaceAudio::Sound::RaceStart01), 2);
    // GO! is not sounded in the frame that passes zero; its text and the race start are checked
    // one frame later.
    EXPECT_EQ(count(RaceAudio::Sound::RaceStart02), 0);
    step(1, 0.02f);
    EXPECT_EQ(race.timer->preTimerText->text, "GO!");
    EXPECT_EQ(started, 1);
}

TEST_F(TimerScene, ClockRunningOutEndsTheRaceOnceAtZero) {
    step(1);
    Timer& t = *race.timer;
    t.isTimerIncrement = false;
    t.isTimerEnabled = true;
    t.setCurrentTime(0.3f);
    // 0.3 - 0.5 leaves -0.2 on the clock. The text is held at zero, and the race ends on the
    // following frame, not on this one.
    step(1, 0.5f);
    EXPECT_LT(t.getCurrentTime(), 0.0f);
    EXPECT_EQ(t.getTimer(), "00:00:00");
    EXPECT_TRUE(gameOvers.empty());
    step(1, 0.5f);
    ASSERT_EQ(gameOvers, std::vector<bool>{false});
    // The overshoot is removed, so later readers find exactly zero.
    EXPECT_EQ(t.getCurrentTime(), 0.0f);
    EXPECT_FALSE(t.isTimerEnabled);
    // Twenty more frames show that the stopped timer does not report the end again.
    step(20, 0.1f);
    EXPECT_EQ(gameOvers.size(), 1u);
    EXPECT_EQ(t.getTimer(), "00:00:00");
    EXPECT_EQ(race.timer->myTimer->text, "00:00:00");
}

TEST_F(TimerScene, CountingDownAccumulatesTheDrivenTime) {
    step(1);
    Timer& t = *race.timer;
    t.isTimerIncrement = false;
    t.isTimerEnabled = true;
    t.setCurrentTime(10);
    run(2.0f, 0.02f);
    EXPECT_NEAR(t.getCurrentTime(), 8.0f, 0.05f);
    // The driven time is gathered on its own while the clock falls: 10 s down to 8 s means 2 s
    // driven.
    EXPECT_NEAR(t.TimeChallangeFinishTime(), 2.0f, 0.05f);
    EventManager::GameOver(true);
    float stopped = t.getCurrentTime();
    run(1.0f);
    EXPECT_EQ(t.getCurrentTime(), stopped);
}

TEST_F(TimerScene, PauseAllButStopsTheClock) {
    step(1);
    Timer& t = *race.timer;
    t.isTimerEnabled = true;
    float before = t.getCurrentTime();
    // A pause scales time down to almost nothing instead of to zero: 10 s of frames add about
    // 0.0001 s, well inside the tolerance.
    engine::Time::setTimeScale(0.00001f);
    run(10.0f);
    EXPECT_NEAR(t.getCurrentTime(), before, 0.001f);
}
