#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class LevelSystem;

// The level-up panel's animation: the panel grows in, holds, and at its end tells the level
// system (LevelUpTextAnimationFinished); PlayLevelUpEffect plays the level-up sound on the way.
class LevelUpAnimation : public engine::Component {
  public:
    LevelSystem* levelSystem = nullptr;
    float duration = 1.4f;
    static std::function<void()>& levelUpSound();

    void Play();  // the animator's "Play" trigger
    void LevelUpTextAnimationFinished();
    void PlayLevelUpEffect();

  private:
    engine::Routine run();
};

}  // namespace game
