#include "game/race/GameTypeUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/Strings.h"
#include "game/race/Timer.h"

namespace game {

namespace {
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

void GameTypeUIManager::InitTimeChallangeUI() {
    timeDifferenceTextCanvasGroup = parentGroup(timeDifferenceText);
    if (timeDifferenceTextCanvasGroup) timeDifferenceTextCanvasGroup->gameObject().setActive(false);
}

void GameTypeUIManager::SetNextGateTimeToTimer(float time) {
    if (!timer)
        if (auto* t = engine::GameObject::findWithTag("Timer")) timer = t->getComponent<Timer>();
    if (timer) timer->setCurrentTime(time);
}

std::string GameTypeUIManager::TimeDifferenceText(float time) {
    int s = static_cast<int>(time);
    int h = static_cast<int>(time * 100.0f) % 100;
    return Strings::Format(Strings::timerDifferenceFormat, s % 60, h);
}

void GameTypeUIManager::SetTimeDifferenceText(float time) {
    if (!timeDifferenceTextCanvasGroup) timeDifferenceTextCanvasGroup = parentGroup(timeDifferenceText);
    if (timeDifferenceTextCanvasGroup) timeDifferenceTextCanvasGroup->gameObject().setActive(true);
    if (timeDifferenceText) timeDifferenceText->text = TimeDifferenceText(time);
    if (timeDifferenceRoutine_) stopRoutine(timeDifferenceRoutine_);
    timeDifferenceRoutine_ = startRoutine(PopAnimation(timeDifferenceText, timeDifferenceTextCanvasGroup));
}

engine::Routine GameTypeUIManager::PopAnimation(engine::ui::Text* text, engine::ui::CanvasGroup* group) {
    isTimeDifferenceAnimating = true;
    if (group) group->alpha = 1;
    if (text) text->transform().setLocalScale(engine::vec3(1));
    co_await engine::seconds(0.6f);
    float t = 0;
    while (t < 1) {
        if (group) group->alpha += (0 - group->alpha) * 0.3f;
        if (text) {
            engine::vec3 s = text->transform().localScale();
            text->transform().setLocalScale(s + (engine::vec3(2) - s) * 0.3f);
        }
        t += engine::Time::deltaTime() / 0.3f;
        co_await engine::nextFrame();
    }
    if (group) group->gameObject().setActive(false);
    isTimeDifferenceAnimating = false;
    timeDifferenceRoutine_ = {};
}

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
        int s = static_cast<int>(currentTime);
        int h = static_cast<int>(currentTime * 100.0f) % 100;
        currentTimeText = Strings::Format(Strings::timerFormat, s / 60, s % 60, h);
        if (countdownText) countdownText->text = currentTimeText;
    } else if (!isRaceFinished) {
        if (countdownText)
            if (auto* panel = countdownText->transform().parent()) panel->gameObject().setActive(false);
        isRaceFinished = true;
        EventManager::GameOver(false);
    }
}

void GameTypeUIManager::ChangeKmhOrMph() {
    kmhToMPH = Strings::UsesMiles() ? 0.62f : 1.0f;
}

void GameTypeUIManager::HandleGameOverAction(bool success) {
    if (success && isCountdownWorking) {
        isCountdownWorking = false;
        if (countdownText) countdownText->gameObject().setActive(false);
    }
}

}  // namespace game
