/*
 * Runs the panel's animation as one frame-by-frame routine that calls a shared sound hook once and
 * ends by raising a flag on the level system, if one is linked.
 */
#include "game/progression/LevelUpAnimation.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/progression/LevelSystem.h"

namespace game {

std::function<void()>& LevelUpAnimation::levelUpSound() {
    static std::function<void()> sound;
    static bool registered = false;
    // The hook is static and outlives any panel, so an engine reset empties it; the flag registers
    // that reset just once.
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction([] { sound = nullptr; });
    }
    return sound;
}

void LevelUpAnimation::Play() {
    startRoutine(run());
}

engine::Routine LevelUpAnimation::run() {
    auto& t = transform();
    float elapsed = 0;
    bool effect = false;
    while (elapsed < duration) {
        // grow in over the first fifth, then hold
        const float k = std::min(1.0f, elapsed / (duration * 0.2f));
        // With the default 1.4 s the growth takes 0.28 s: at 0.14 s k is 0.5 and the scale 0.8.
        t.setLocalScale(engine::vec3(0.6f + 0.4f * k));
        if (!effect && elapsed >= duration * 0.2f) {
            effect = true;
            PlayLevelUpEffect();
        }
        elapsed += engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    t.setLocalScale(engine::vec3(1));
    LevelUpTextAnimationFinished();
}

void LevelUpAnimation::LevelUpTextAnimationFinished() {
    if (levelSystem) levelSystem->isLevelUpTextAnimationFinished = true;
}

void LevelUpAnimation::PlayLevelUpEffect() {
    if (auto& s = levelUpSound()) s();
}

}  // namespace game
