#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Collider;
namespace audio {
class AudioClip;
}
}  // namespace engine

namespace game {

// An explosive prop (a barrel): the first car body to touch its trigger sets it off — the clip at
// half volume where it stood, a copy of the explosion effect in its place — and it is gone.
class Explosion : public engine::Component {
  public:
    engine::GameObject* explosion = nullptr;  // template of the effect
    std::shared_ptr<engine::audio::AudioClip> myClip;

    bool wentOff() const { return wentOff_; }

    void onTriggerEnter(engine::Collider& other) override;

  private:
    bool wentOff_ = false;
};

// The effect a barrel leaves: fire and smoke, and debris the blast throws (explodePower over
// explodeRadius, as a breakable prop's push). Removes itself once the smoke has cleared.
class ExplosionBurst : public engine::Component {
  public:
    float explodeRadius = 5;
    float explodePower = 10;
    float lifetime = 3;

    void start() override;
};

}  // namespace game
