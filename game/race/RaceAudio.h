#pragma once
#include <functional>

namespace game {

// The sounds a race asks the audio manager for. The audio manager plugs its player in here; until
// one is plugged in the race is silent.
class RaceAudio {
  public:
    enum class Sound { RaceStart01, RaceStart02, Gate, Whoosh23, Star1, Star2, Star3 };

    static void play(Sound sound);
    // Muting (pause panel) and pausing (quit dialog) every source.
    static void muteAll(bool mute);
    static void pauseAll(bool pause);

    static void setPlayer(std::function<void(Sound)> player);
    static void setMuter(std::function<void(bool)> muter);
    static void setPauser(std::function<void(bool)> pauser);
};

}  // namespace game
