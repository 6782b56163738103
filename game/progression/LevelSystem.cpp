/*
 * Splits earned XP into per-level segments and plays them back on a ring. DealWithGameOverXP does
 * the arithmetic without touching the display, and StartXpAnimations later walks through the map
 * it returned. ringAnimation shows the segments one after another through showSegment, finishes
 * with the base circle and then raises the event that lets the results screen go on.
 * ShowPlainDisplay uses the same showSegment to show a level and its XP outside that flow.
 */
#include "game/progression/LevelSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHook.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/EventManagerAnimations.h"
#include "game/core/Strings.h"
#include "game/data/SaveManager.h"
#include "game/progression/BindCircleForImage.h"
#include "game/progression/LevelUpAnimation.h"
#include "game/progression/TextCounterAnimation.h"

namespace game {

int LevelSystem::MaxXPForLevel(int level) {
    // Level 3 needs 4500 and level 5 needs 4500 + 3000 * 2 = 10500. Levels above the top one count
    // as the top one.
    if (level <= 1) return 1000;
    if (level == 2) return 1200;
    return 4500 + 3000 * (std::min(level, kTopLevel) - 3);
}

LevelSystem::LevelSystem() {
    fillTable();
}
void LevelSystem::awake() {
    fillTable();
    if (levelUpPanel) levelUpPanel->setActive(false);
}

void LevelSystem::start() {
    // The results screen may already have shown the values from before the race; this must not
    // replace them.
    if (!isPlainDisplayShown) ShowPlainDisplay(SaveManager::GetLevel(), SaveManager::GetXP());
}

void LevelSystem::ShowPlainDisplay(int level, int xp) {
    isPlainDisplayShown = true;
    if (bindCircleForImage) bindCircleForImage->SetAllCircleValuesToZero();
    currentLevel = std::clamp(level, 1, kTopLevel);
    // Played as one base segment from 0 to xp. The false keeps out the level-up presentation,
    // which a segment starting at 0 could otherwise trigger.
    if (bindCircleForImage || levelText)
        startRoutine(showSegment({0, xp, currentLevel, CircleType::baseXP}, false));
}

void LevelSystem::SetLevelText(int level) {
    if (levelText) levelText->text = std::to_string(level);
}

void LevelSystem::SetCircleValue(float value) {
    if (bindCircleForImage) bindCircleForImage->SetCircleRotateValue(value);
}

float LevelSystem::GetCircleValue() const {
    return bindCircleForImage ? bindCircleForImage->rotateValue : 0.0f;
}

void LevelSystem::CircleLevelUpAnimation() {
    startRoutine(ringLevelUp());
}

engine::Routine LevelSystem::ringLevelUp() {
    // the ring pulses, and halfway the level text may change
    float elapsed = 0;
    auto* ring = bindCircleForImage ? &bindCircleForImage->transform() : nullptr;
    while (elapsed < ringLevelUpDuration) {
        const float k = elapsed / ringLevelUpDuration;
        // Half a sine wave: the scale grows from 1 to 1.25 at the halfway point and returns to 1.
        if (ring) ring->setLocalScale(engine::vec3(1.0f + 0.25f * std::sin(k * 3.14159265f)));
        elapsed += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    if (ring) ring->setLocalScale(engine::vec3(1));
    LevelUpAnimationIsReadyToChangeLevelText();
}

void LevelSystem::PlayWhooshEffect() {
    // An unset hook is an empty std::function, and calling that would throw.
    if (auto& s = whooshSound()) s();
}

std::function<void(bool)>& LevelSystem::digitalLoadingSound() {
    static std::function<void(bool)> hook;
    // The accessor may run many times, but the reset function is to be added once.
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction([] { hook = nullptr; });
    }
    return hook;
}

std::function<void()>& LevelSystem::whooshSound() {
    static std::function<void()> hook;
    static auto& held = engine::clearedOnReset(hook);
    return held;
}

void LevelSystem::StartXpAnimations(const std::map<int, std::vector<FromTo>>& fromToArrayDict) {
    isXPAnimationsStarted = true;
    // Even with nothing to show the end must be reported, or the results screen would never reach
    // its coin phase.
    if (fromToArrayDict.empty()) {
        EventManagerAnimations::XPCircleAnimationsEnded();
        return;
    }
    isRingAnimationRunning = true;
    startRoutine(ringAnimation(fromToArrayDict));
}

// The map is taken by value: the routine lives across frames, and its own copy cannot dangle or
// change under it.
engine::Routine LevelSystem::ringAnimation(std::map<int, std::vector<FromTo>> segments) {
    for (auto& [circle, list] : segments)
        for (auto& segment : list) {
            if (bindCircleForImage) bindCircleForImage->circleType = segment.circleType;
            co_await showSegment(segment, true);
        }
    co_await FillBaseCircleToFinalPosition();
    isRingAnimationRunning = false;
    EventManagerAnimations::XPCircleAnimationsEnded();
}

engine::Routine LevelSystem::showSegment(FromTo segment, bool mayPresentLevelUp) {
    if (mayPresentLevelUp && isXPAnimationsStarted && segment.from == 0 && isXpToAddTextAvailable) {
        // at most once per results screen, before the first segment that starts a level
        isXPAnimationsStarted = false;
        ++levelUpPresentations;
        presentedLevel = segment.tempLevel;
        CircleLevelUpAnimation();
        co_await engine::until([this] { return isLevelUpAnimationReadyToChangeLevelText; });
        if (levelUpPanel) levelUpPanel->setActive(true);
        if (levelUpAnimation)
            levelUpAnimation->Play();
        else
            isLevelUpTextAnimationFinished = true;
        co_await engine::until([this] { return isLevelUpTextAnimationFinished; });
        if (levelUpPanel) levelUpPanel->setActive(false);
        isLevelUpAnimationReadyToChangeLevelText = false;
    }
    SetLevelText(segment.tempLevel);
    const float max = static_cast<float>(MaxXPForLevel(segment.tempLevel));
    // The ring jumps to the segment's start first; 900 to 1000 at level 1 begins at 0.9 and fills
    // towards 1.0.
    SetCircleValue(static_cast<float>(segment.from) / max);
    shownSegments.push_back(segment);
    if (isXpToAddTextAvailable &&
        (segment.circleType == CircleType::scoreXP || segment.circleType == CircleType::multiplierXP)) {
        TextCounterAnimation* counter = segment.circleType == CircleType::scoreXP
                                            ? textCounterAnimationFromScore
                                            : textCounterAnimationFromMultiplier;
        // Segments of one source add up: 900 to 1000 and then 0 to 300 show 100 and then 400. A
        // change of circle type starts the sum afresh, so previousCircleType may only be updated
        // after this block.
        if (previousCircleType != segment.circleType)
            fromToDifferenceForXPToAddText = segment.to - segment.from;
        else
            fromToDifferenceForXPToAddText += segment.to - segment.from;
        if (counter)
            counter->SetNumbersAndStart(static_cast<float>(fromToDifferenceForXPToAddText), 0,
                                        executionTime * 0.5f, std::string(Strings::toAddFormat));
    }
    previousCircleType = segment.circleType;
    co_await fillTo(static_cast<float>(segment.to) / max);
}

engine::Routine LevelSystem::fillTo(float target) {
    const bool sound = isXPAnimationsCalledFromGameOver && digitalLoadingSound();
    if (sound) digitalLoadingSound()(true);
    float step = 0, t = 0;
    while (t < 0.4f) {
        // Each pass moves the ring from its current value by the fraction t of what remains. Since
        // t grows from 0, the movement starts slowly; the loop ends after the pass in which t
        // reaches 0.4.
        t = step / executionTime;
        SetCircleValue(engine::math::lerp(GetCircleValue(), target, t));
        step += engine::Time::fixedDeltaTime();
        co_await engine::nextFrame();
    }
    if (sound) digitalLoadingSound()(false);
}

engine::Routine LevelSystem::FillBaseCircleToFinalPosition() {
    for (auto* c : {textCounterAnimationFromScore, textCounterAnimationFromMultiplier})
        if (c) c->gameObject().setActive(false);
    if (!bindCircleForImage) co_return;
    // The reached value is saved before rotateValue is overwritten with the base fill, because the
    // base circle then fills from there towards it.
    const float last = bindCircleForImage->rotateValue;
    bindCircleForImage->circleType = CircleType::baseXP;
    bindCircleForImage->rotateValue = bindCircleForImage->GetBaseFillAmountValue();
    co_await fillTo(last);
}

void LevelSystem::fillTable() {
    level_X_maxXpDict.clear();
    for (int level = 1; level <= kTopLevel; ++level) level_X_maxXpDict[level] = MaxXPForLevel(level);
}

std::function<void(int)>& LevelSystem::levelUpAnalytics() {
    static std::function<void(int)> hook;
    return hook;
}

namespace {
// levelUpAnalytics registers no reset of its own; its hook is cleared by the function given here.
const bool defined = engine::Engine::defineSubsystem(
    engine::SubsystemId::Progression, {nullptr, [] { LevelSystem::levelUpAnalytics() = nullptr; }});
}  // namespace

int LevelSystem::GetMaxXPForCurrentLevel() const {
    // The fallback agrees with the table, since fillTable uses the same formula.
    auto it = level_X_maxXpDict.find(currentLevel);
    return it != level_X_maxXpDict.end() ? it->second : MaxXPForLevel(currentLevel);
}

// Spends each source's XP level by level; a is the XP within the level, b the level's limit and x
// what is left to add. At level 1 with 900 XP, a source of 400 gives 900 to 1000, then 0 to 300 at
// level 2. A second source of 950 goes on with 300 to 1200, then 0 to 50 at level 3. Level-ups are
// also reported and flagged here, so it should run once per race.
std::map<int, std::vector<FromTo>> LevelSystem::DealWithGameOverXP(
    const std::vector<XPCircleAttribute>& sources) {
    std::map<int, std::vector<FromTo>> out;
    std::int64_t a = SaveManager::GetXP();
    currentLevel = SaveManager::GetLevel();
    if (currentLevel < 1 || currentLevel > kTopLevel) {
        engine::Log::error("pilot level " + std::to_string(currentLevel) +
                           " is outside 1 to 20; counted as " +
                           std::to_string(std::clamp(currentLevel, 1, kTopLevel)));
        currentLevel = std::clamp(currentLevel, 1, kTopLevel);
    }
    std::int64_t b = GetMaxXPForCurrentLevel();
    for (std::size_t n = 0; n < sources.size(); ++n) {
        const CircleType type = sources[n].circleType;
        std::int64_t x = sources[n].XPValueGetter();
        std::vector<FromTo> segments;
        // Reaching the limit exactly already counts as a level-up: 900 plus 100 at level 1 moves
        // on to level 2 with 0 XP.
        while (b <= a + x) {
            if (currentLevel == kTopLevel) {
                x = b - a;  // XP stops at the top level's full value
                break;
            }
            segments.push_back({static_cast<int>(a), static_cast<int>(b), currentLevel, type});
            ++currentLevel;
            // b is about to become the new level's limit, so the old one is kept to work out how
            // much XP this level used up.
            const std::int64_t bOld = b;
            b = GetMaxXPForCurrentLevel();
            if (auto& report = levelUpAnalytics()) report(currentLevel);
            SaveManager::SetNewLevelUp(1);
            x -= bOld - a;
            a = 0;
        }
        // Each source ends with a closing segment, even an empty one such as 0 to 0.
        // GameOverManager reads the final XP and level from the last of them.
        segments.push_back({static_cast<int>(a), static_cast<int>(a + x), currentLevel, type});
        // Carries the position over, so the next source starts where this one stopped.
        a += x;
        out[static_cast<int>(n)] = std::move(segments);
    }
    return out;
}

}  // namespace game
