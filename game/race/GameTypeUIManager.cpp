/*
 * Shows one game-type panel at a time and feeds its texts while the race runs. The race managers
 * push values in through the public methods, and update counts the finish countdown down by itself
 * and raises a lost game over when it runs out. Both pop-ups share the PopAnimation routine, each
 * with its own flag and routine id. Speeds arrive in km/h and are multiplied by kmhToMPH when
 * written, so that factor has to be current before a row or pop-up is filled.
 */
#include "game/race/GameTypeUIManager.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/race/Timer.h"

namespace game {

namespace {
// The group is looked up on the text's direct parent, so that parent is the object the pop-ups
// fade and hide. Null when the text, its parent or the component is missing, which the callers
// check for.
engine::ui::CanvasGroup* parentGroup(engine::ui::Text* text) {
    if (!text) return nullptr;
    auto* parent = text->transform().parent();
    return parent ? parent->gameObject().getComponent<engine::ui::CanvasGroup>() : nullptr;
}
void setActive(engine::GameObject* go, bool active) {
    if (go) go->setActive(active);
}
}  // namespace

void GameTypeUIManager::awake() {
    if (auto* t = engine::GameObject::findWithTag("Timer")) timer = t->getComponent<Timer>();
    UIList = {speedTrapPanel, carPositionsPanel, timeChallangePanel};
}

// Subscriptions are paired with the removals in onDisable, so a disabled component gets neither
// event, and enabling it again does not register it twice.
void GameTypeUIManager::onEnable() {
    EventManager::OnGameOver.add(this, &GameTypeUIManager::HandleGameOverAction);
    EventManager::OnKmhOrMph.add(this, &GameTypeUIManager::ChangeKmhOrMph);
}
void GameTypeUIManager::onDisable() {
    EventManager::OnGameOver.remove(this, &GameTypeUIManager::HandleGameOverAction);
    EventManager::OnKmhOrMph.remove(this, &GameTypeUIManager::ChangeKmhOrMph);
}

void GameTypeUIManager::DisableAll() {
    for (auto* p : UIList) setActive(p, false);
}
void GameTypeUIManager::show(engine::GameObject* panel) {
    // InitRace may come before this component's own awake
    if (UIList.empty()) UIList = {speedTrapPanel, carPositionsPanel, timeChallangePanel};
    // Every panel is hidden before the wanted one is shown, so switching needs no knowledge of
    // which was visible. A null panel leaves them all hidden.
    DisableAll();
    setActive(panel, true);
}
void GameTypeUIManager::ShowAIUI() {
    show(carPositionsPanel);
}
void GameTypeUIManager::ShowSpeedTrapUI() {
    engine::Log::info("OK çal");
    show(speedTrapPanel);
}
void GameTypeUIManager::ShowTimeChallangeUI() {
    show(timeChallangePanel);
}

// Hides the pop-up until the first gained time; SetTimeDifferenceText switches its parent back on.
void GameTypeUIManager::InitTimeChallangeUI() {
    timeDifferenceTextCanvasGroup = parentGroup(timeDifferenceText);
    if (timeDifferenceTextCanvasGroup) timeDifferenceTextCanvasGroup->gameObject().setActive(false);
}

void GameTypeUIManager::SetNextGateTimeToTimer(float time) {
    // The lookup is repeated here for a call that arrives while timer is still unset; with no
    // Timer in the scene the time is dropped.
    if (!timer)
        if (auto* t = engine::GameObject::findWithTag("Timer")) timer = t->getComponent<Timer>();
    if (timer) timer->setCurrentTime(time);
}

std::string GameTypeUIManager::TimeDifferenceText(float time) {
    int s = static_cast<int>(time);
    // Hundredths are cut, not rounded: 63.25 gives s = 63 and h = 6325 % 100 = 25, and the seconds
    // wrap to 3.
    int h = static_cast<int>(time * 100.0f) % 100;
    return Strings::Format(Strings::timerDifferenceFormat, s % 60, h);
}

void GameTypeUIManager::SetTimeDifferenceText(float time) {
    if (!timeDifferenceTextCanvasGroup) timeDifferenceTextCanvasGroup = parentGroup(timeDifferenceText);
    if (timeDifferenceTextCanvasGroup) timeDifferenceTextCanvasGroup->gameObject().setActive(true);
    if (timeDifferenceText) timeDifferenceText->text = TimeDifferenceText(time);
    // A pop-up still running is stopped first; otherwise its ending would hide the parent while
    // the new text is showing.
    if (timeDifferenceRoutine_) stopRoutine(timeDifferenceRoutine_);
    timeDifferenceRoutine_ = startRoutine(PopAnimation(timeDifferenceText, timeDifferenceTextCanvasGroup,
                                                       &isTimeDifferenceAnimating, &timeDifferenceRoutine_));
}

// Holds the text for 0.6 s, then fades and enlarges it for about 0.3 s and hides the group. The
// pointers running and id refer to members of this component, and both are reset at the end so
// that a later call does not try to stop a finished routine. A routine stopped midway skips that
// reset, but its replacement sets the flag again.
engine::Routine GameTypeUIManager::PopAnimation(engine::ui::Text* text, engine::ui::CanvasGroup* group,
                                                bool* running, engine::RoutineId* id) {
    *running = true;
    if (group) group->alpha = 1;
    if (text) text->transform().setLocalScale(engine::vec3(1));
    co_await engine::seconds(0.6f);
    float t = 0;
    while (t < 1) {
        // Each frame covers 30% of the remaining distance: alpha goes 1, 0.7, 0.49 and scale goes
        // 1, 1.3, 1.51 towards 2. The steps count frames while t counts time, so the end values
        // vary with the frame rate, and hiding the group finishes the fade.
        if (group) group->alpha += (0 - group->alpha) * 0.3f;
        if (text) {
            engine::vec3 s = text->transform().localScale();
            text->transform().setLocalScale(s + (engine::vec3(2) - s) * 0.3f);
        }
        t += engine::Time::deltaTime() / 0.3f;
        co_await engine::nextFrame();
    }
    if (group) group->gameObject().setActive(false);
    *running = false;
    *id = {};
}

// Removes only the row objects. The text and toggle lists point into those rows, so they must be
// emptied as well, as CreateSpeedTrapCarNames does beforehand.
void GameTypeUIManager::ClearSpeedTrapContainer() {
    if (!speedTrapCarNamesContainer) return;
    for (auto* child : speedTrapCarNamesContainer->transform().children())
        engine::destroy(&child->gameObject());
}

void GameTypeUIManager::CreateSpeedTrapCarNames(int carCount) {
    // Rebuilds the list from nothing, so it can be called again with another car count. The old
    // pointers are dropped before their rows are destroyed.
    speedTrapcarRankingTextsList.clear();
    speedTrapRankToggles.clear();
    passSpeedTextCanvasGroup = parentGroup(passSpeedText);
    if (passSpeedTextCanvasGroup) passSpeedTextCanvasGroup->gameObject().setActive(false);
    // The countdown's panel stays hidden until StartCountdown shows it.
    if (countdownText)
        if (auto* panel = countdownText->transform().parent()) panel->gameObject().setActive(false);
    ClearSpeedTrapContainer();
    if (speedTrapCarNamesContainer && speedTrapRowTemplate) {
        auto* group = speedTrapCarNamesContainer->getComponent<engine::ui::ToggleGroup>();
        for (int row = 1; row <= carCount; ++row) {
            auto* go = engine::instantiate(*speedTrapRowTemplate, &speedTrapCarNamesContainer->transform());
            go->setActive(true);
            if (auto* rank = go->transform().find("Rank"))
                if (auto* t = rank->gameObject().getComponent<engine::ui::Text>())
                    t->text = std::to_string(row);
            if (auto* speed = go->transform().find("Speeds/speed"))
                if (auto* t = speed->gameObject().getComponent<engine::ui::Text>()) {
                    // A plain number is needed here, because ChangeKmhOrMph parses this text back
                    // when the unit changes.
                    t->text = "0";
                    speedTrapcarRankingTextsList.push_back(t);
                }
            if (auto* toggle = go->transform().find("Toggle"))
                if (auto* t = toggle->gameObject().getComponent<engine::ui::Toggle>()) {
                    // The toggle joins the group before any row is switched on, so the group can
                    // keep the marking to a single row.
                    t->setGroup(group);
                    t->setIsOn(false);
                    speedTrapRankToggles.push_back(t);
                }
        }
    }
    // at the start the player is last
    if (!speedTrapRankToggles.empty()) speedTrapRankToggles.back()->setIsOn(true);
    // Sets the factor and the unit label for the current setting without waiting for an event; the
    // fresh rows read 0, which converts to 0.
    ChangeKmhOrMph();
}

// Index i holds the speed in km/h of rank i + 1, while playerCarRanking counts from 1. Speeds
// beyond the rows that were created are ignored. With miles on, 150 becomes 0.62 * 150 = 93.
void GameTypeUIManager::HandleSpeedTrapCars(const std::vector<int>& carRankings, int playerCarRanking) {
    for (std::size_t i = 0; i < carRankings.size(); ++i) {
        if (static_cast<int>(i) + 1 == playerCarRanking && i < speedTrapRankToggles.size())
            speedTrapRankToggles[i]->setIsOn(true);
        if (i < speedTrapcarRankingTextsList.size())
            speedTrapcarRankingTextsList[i]->text =
                std::to_string(static_cast<int>(std::lround(kmhToMPH * static_cast<float>(carRankings[i]))));
    }
}

void GameTypeUIManager::SetSpeedTrapPassSpeedText(int speed) {
    if (!passSpeedTextCanvasGroup) passSpeedTextCanvasGroup = parentGroup(passSpeedText);
    if (passSpeedTextCanvasGroup) passSpeedTextCanvasGroup->gameObject().setActive(true);
    if (passSpeedText)
        passSpeedText->text = Strings::Format(Strings::scoreFormat, kmhToMPH * static_cast<float>(speed));
    if (passSpeedRoutine_) stopRoutine(passSpeedRoutine_);
    passSpeedRoutine_ = startRoutine(
        PopAnimation(passSpeedText, passSpeedTextCanvasGroup, &isPassSpeedAnimating, &passSpeedRoutine_));
}

// Only arms the countdown; update does the counting and the text. Calling it again restarts the
// time but leaves isRaceFinished as it is.
void GameTypeUIManager::StartCountdown(float countdownValue) {
    currentTime = countdownValue;
    isCountdownWorking = true;
    if (countdownText)
        if (auto* panel = countdownText->transform().parent()) panel->gameObject().setActive(true);
}

void GameTypeUIManager::update() {
    if (!isCountdownWorking) return;
    if (currentTime > 0) {
        currentTime -= engine::Time::deltaTime();
        // 75.5 s splits into 1 minute, 15 seconds and 50 hundredths.
        int s = static_cast<int>(currentTime);
        int h = static_cast<int>(currentTime * 100.0f) % 100;
        currentTimeText = Strings::Format(Strings::timerFormat, s / 60, s % 60, h);
        if (countdownText) countdownText->text = currentTimeText;
    } else if (!isRaceFinished) {
        if (countdownText)
            if (auto* panel = countdownText->transform().parent()) panel->gameObject().setActive(false);
        // The latch is set before the event goes out, so the loss is raised once although
        // isCountdownWorking stays true and this branch is reached again on later frames.
        isRaceFinished = true;
        EventManager::GameOver(false);
    }
}

// Expects a real change of unit when rows already hold speeds, since it converts the shown numbers
// without knowing their unit. 100 km/h becomes 62, and 62 * 1.6129032 (that is, 1 / 0.62) gives
// 100 again; rounding to whole numbers can shift small values.
void GameTypeUIManager::ChangeKmhOrMph() {
    const bool miles = Strings::UsesMiles();
    kmhToMPH = miles ? 0.62f : 1.0f;
    // the rows show the old unit: convert them in place
    for (auto* t : speedTrapcarRankingTextsList) {
        int value = 0;
        try {
            std::size_t used = 0;
            // Only text that is a whole number from start to end counts; anything else, including
            // a number too large for int, becomes 0.
            value = std::stoi(t->text, &used);
            if (used != t->text.size()) value = 0;
        } catch (const std::exception&) {
            value = 0;
        }
        float converted = static_cast<float>(value) * (miles ? 0.62f : 1.6129032f);
        t->text = std::to_string(static_cast<int>(std::lround(converted)));
    }
    if (passSpeedKPHText) passSpeedKPHText->text = miles ? "MPH" : "KPH";
}

// A successful finish stops the countdown, so it can no longer raise a loss. A failure changes
// nothing here.
void GameTypeUIManager::HandleGameOverAction(bool success) {
    if (success && isCountdownWorking) {
        isCountdownWorking = false;
        if (countdownText) countdownText->gameObject().setActive(false);
    }
}

}  // namespace game
