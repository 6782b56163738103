/*
 * Runs the start count-down and then the race clock. The race-loaded event starts a coroutine that
 * holds the clock stopped until it has raised RaceStarted; from then on update() moves currentTime
 * up or down and rewrites the text. A clock that falls below zero ends the race with
 * GameOver(false), and the game-over event stops it.
 */
#include "game/race/Timer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/race/RaceAudio.h"

namespace game {

void Timer::awake() {
    // References that are already set are kept; only empty ones are looked up.
    if (!myTimer) myTimer = getComponent<engine::ui::Text>();
    if (!preTimerText)
        if (auto* go = engine::GameObject::find("PreTimerText"))
            preTimerText = go->getComponent<engine::ui::Text>();
}

void Timer::onEnable() {
    EventManager::OnRaceLoaded.add(this, &Timer::RaceLoaded);
    EventManager::OnGameOver.add(this, &Timer::RaceFinished);
}

void Timer::onDisable() {
    EventManager::OnRaceLoaded.remove(this, &Timer::RaceLoaded);
    EventManager::OnGameOver.remove(this, &Timer::RaceFinished);
}

void Timer::RaceLoaded() {
    // one count-down per scene
    EventManager::OnRaceLoaded.remove(this, &Timer::RaceLoaded);
    startRoutine(CountDown());
}

void Timer::RaceFinished(bool) {
    isTimerEnabled = false;
}

engine::Routine Timer::CountDown() {
    isTimerEnabled = false;
    if (preTimerText) preTimerText->text = "READY!";
    co_await engine::seconds(1);
    while (preTimerDuration > 0) {
        preTimerDuration -= engine::Time::deltaTime();
        myIntegerPreTimer = static_cast<int>(std::ceil(preTimerDuration));
        if (preTimerText) preTimerText->text = std::to_string(myIntegerPreTimer);
        // The previous number starts at 4, so with the default 3 seconds a sound plays once each
        // at 3, 2, 1 and 0, the last one different. A long frame that overshoots zero by a second
        // or more gives a negative number and no sound.
        if (myIntegerPreTimer >= 0 && myIntegerPreTimer != myIntegerPreTimerTemp) {
            myIntegerPreTimerTemp = myIntegerPreTimer;
            RaceAudio::play(myIntegerPreTimer == 0 ? RaceAudio::Sound::RaceStart02
                                                   : RaceAudio::Sound::RaceStart01);
        }
        co_await engine::nextFrame();
    }
    if (preTimerText) preTimerText->text = "GO!";
    preTimerDuration = 0;
    EventManager::RaceStarted();
    isTimerEnabled = true;
    co_await engine::seconds(1);
    if (preTimerText)
        if (auto* panel = preTimerText->transform().parent()) panel->gameObject().setActive(false);
}

std::string Timer::FormatClock(const std::string& format, float seconds) {
    // a NaN clock shows as 0, a huge or infinite one as the largest: never cast out of the int range
    float c = seconds > 0 ? seconds : 0.0f;
    // 99,999 minutes and 59 seconds make 5,999,999 seconds, the largest value shown.
    if (c >= 5'999'999.0f) return Strings::Format(format, 99'999, 59, 99);
    int s = static_cast<int>(c);
    // 83.456 seconds gives 1 minute, 23 seconds and 8345 % 100 = 45 hundredths; the rest is cut
    // off, not rounded.
    int hundredths = static_cast<int>(c * 100.0f) % 100;
    return Strings::Format(format, s / 60, s % 60, hundredths);
}

void Timer::update() {
    if (currentTime < 0) {
        // time ran out: raised the frame after the clock went below zero, once
        isTimerEnabled = false;
        // Zero does not pass the test above, so this reset keeps the event from being raised again
        // on the next frame.
        currentTime = 0;
        EventManager::GameOver(false);
    }
    if (isTimerEnabled) {
        float dt = engine::Time::deltaTime();
        if (isTimerIncrement) {
            currentTime += dt;
        } else {
            currentTime -= dt;
            // While counting down, currentTime is the time left, so the time driven is summed
            // separately.
            timeChallangeFinishTime += dt;
        }
    }
    textTime = FormatClock(formatText, currentTime);
    if (myTimer) myTimer->text = textTime;
}

}  // namespace game
