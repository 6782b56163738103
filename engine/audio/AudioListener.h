#pragma once
#include "engine/core/Component.h"

namespace engine::audio {

// The ear (on the active camera): its object's position and facing place 3D sounds. The static
// pause holds every source that does not ignore it, as the pause menu needs.
class AudioListener : public Component {
  public:
    static bool pause();
    static void setPause(bool paused);
    static float volume();
    static void setVolume(float v);
};

}  // namespace engine::audio
