#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/race/RaceAudio.h"

namespace engine::audio {
class AudioSource;
}

namespace game {

// Stand-in for the audio manager: plays the race's sounds from the synthesised library, one 2D
// source per sound, and carries out the mute and pause of the pause panel and the quit dialog.
class RaceSoundPlayer : public engine::Component {
  public:
    static inline RaceSoundPlayer* current = nullptr;
    std::vector<std::pair<RaceAudio::Sound, engine::audio::AudioSource*>> sources;

    void awake() override;
    void onDestroy() override;
};

}  // namespace game
