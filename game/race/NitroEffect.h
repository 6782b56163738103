#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class ParticleSystem;
namespace audio {
class AudioSource;
}
}  // namespace engine

namespace game {

class RaceCarCamera;

// What a boost looks like: the flames among this object's descendants, the start sound, the race
// camera's wider view; and the boost's length for the nitro quest.
class NitroEffect : public engine::Component {
  public:
    RaceCarCamera* raceCamera = nullptr;
    std::vector<engine::ParticleSystem*> particles;
    engine::audio::AudioSource* nitroStartSound = nullptr;
    float nitroTime = 0;
    bool isNitroDrained = true;
    // AI cars show flames but leave the camera and the quests alone
    bool isPlayer = true;

    void awake() override;
    void NitroOn();
    void NitroOff();
};

}  // namespace game
