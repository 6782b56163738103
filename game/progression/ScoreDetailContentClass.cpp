/*
 * Plays the queue of bonus rows one at a time with no central controller: the rows pass the turn
 * among themselves through two static events. update() slides a row toward the slot given by its
 * index. The started event sets off the row at index 0, whose routines wait for it to arrive,
 * count its score into the shared total and fade it out. The ended event then moves the waiting
 * rows up one index and makes them raise the started event again. The very first started event has
 * to come from outside.
 */
#include "game/progression/ScoreDetailContentClass.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventManagerAnimations.h"
#include "game/core/Numbers.h"
#include "game/core/Strings.h"
#include "game/progression/GameOverManager.h"
#include "game/progression/TextCounterAnimation.h"

namespace game {

// Blanks the score text, since the number belongs to the count that runs at the front. An empty
// picture keeps the sprite already there.
void ScoreDetailContentClass::SetDetails(const std::string& headerText, int scoreValue, const std::string& picture,
                                         int queueIndex) {
    detailHeader = headerText;
    detailScore = scoreValue;
    index = queueIndex;
    if (header) header->text = headerText;
    if (score) score->text.clear();
    if (image && !picture.empty()) image->sprite = picture;
}

// The copied pointers still refer to the template's widgets; without this remap a clone would
// write into those.
void ScoreDetailContentClass::onCloned(const engine::CloneMap& map) {
    header = map.mapAs(header);
    score = map.mapAs(score);
    image = map.mapAs(image);
    glow = map.mapAs(glow);
}

void ScoreDetailContentClass::onEnable() {
    // A row that has had its turn must not subscribe again when re-enabled, or it could count its
    // score twice.
    if (listeningForStart_)
        EventManagerAnimations::OnBonusScoreContentAnimationStarted.add(
            this, &ScoreDetailContentClass::BonusScoreContentAnimationStarted);
    EventManagerAnimations::OnBonusScoreContentAnimationEnded.add(
        this, &ScoreDetailContentClass::BonusScoreContentAnimationEnded);
}

void ScoreDetailContentClass::onDisable() {
    EventManagerAnimations::OnBonusScoreContentAnimationStarted.remove(
        this, &ScoreDetailContentClass::BonusScoreContentAnimationStarted);
    EventManagerAnimations::OnBonusScoreContentAnimationEnded.remove(
        this, &ScoreDetailContentClass::BonusScoreContentAnimationEnded);
}

void ScoreDetailContentClass::update() {
    auto* rt = gameObject().getComponent<engine::ui::RectTransform>();
    if (!rt) return;
    const float target = static_cast<float>(index) * kSpacing;
    // At 60 fps a frame closes about 12% of the gap (7 / 60), so a row moving from x = 450 to slot
    // 0 comes within 50 in roughly 18 frames.
    rt->anchoredPosition.x = engine::math::lerp(rt->anchoredPosition.x, target, 7.0f * engine::Time::deltaTime());
    if (rt->anchoredPosition.x <= 50) isXPositionZero = true;
}

void ScoreDetailContentClass::BonusScoreContentAnimationStarted(int) {
    if (index != 0) return;
    // The index stays 0 after the turn while later rows raise this event again, so the row drops
    // out here to run just once.
    listeningForStart_ = false;
    EventManagerAnimations::OnBonusScoreContentAnimationStarted.remove(
        this, &ScoreDetailContentClass::BonusScoreContentAnimationStarted);
    startRoutine(waitAndCount());
}

engine::Routine ScoreDetailContentClass::waitAndCount() {
    co_await engine::until([this] { return isXPositionZero; });
    // "StartForeGlow"
    if (glow) glow->color.a = 0.9f;
    auto* counter = score ? score->gameObject().getComponent<TextCounterAnimation>() : nullptr;
    if (counter) {
        if (gameOverManager) gameOverManager->BonusCounterSound(true);
        counter->SetNumbersAndStart(static_cast<float>(detailScore), 0, Numbers::TEXT_COUNTER_ANIMATION_TIME,
                                    std::string(Strings::toAddFormat));
        while (!counter->isAnimationEnded) {
            // The base total stays put during the count: with 1000 so far and a row of 300, the
            // display climbs from 1000 toward 1300.
            if (gameOverManager) gameOverManager->ShowTotalScore(gameOverManager->totalScoreForTextAnimations +
                                                                 counter->CurrentNumber());
            co_await engine::nextFrame();
        }
    }
    // The counter can end with its current number short of the target, so the exact figures are
    // written here, also when there is no counter.
    if (score) score->text = Strings::Format(Strings::toAddFormat, detailScore);
    if (gameOverManager) {
        gameOverManager->ShowTotalScore(gameOverManager->totalScoreForTextAnimations + static_cast<float>(detailScore));
        // Added after the display call, which would otherwise include this row's score twice.
        gameOverManager->totalScoreForTextAnimations += static_cast<float>(detailScore);
        gameOverManager->BonusCounterSound(false);
    }
    co_await engine::seconds(glowTime);
    BackGlowAnimationFinished();
}

void ScoreDetailContentClass::BackGlowAnimationFinished() {
    startRoutine(fadeOut());
}

engine::Routine ScoreDetailContentClass::fadeOut() {
    co_await engine::seconds(0.2f);
    // Must be set before the ended event goes out, so that this row ignores its own end.
    isFadeOutStarted = true;
    // "FadeOut"
    auto* group = gameObject().getComponent<engine::ui::CanvasGroup>();
    float elapsed = 0;
    while (elapsed < fadeTime) {
        if (group) group->alpha = 1.0f - elapsed / fadeTime;
        elapsed += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    if (group) group->alpha = 0;
    AllAnimationsFinished();
}

void ScoreDetailContentClass::AllAnimationsFinished() {
    EventManagerAnimations::BonusScoreContentAnimationEnded();
}

void ScoreDetailContentClass::BonusScoreContentAnimationEnded() {
    if (isFadeOutStarted) return;  // the row that just ended is being removed
    --index;
    // With rows at 1 and 2, the first becomes 0 and starts; the second becomes 1, and its own call
    // sets off nothing new.
    EventManagerAnimations::BonusScoreContentAnimationStarted(0);
}

}  // namespace game
