#pragma once
// The sound device behind the audio system. Voices are device sources; id 0 means none (no
// device, or the device ran out of sources). The device is a backend a program chooses at
// start-up (useOpenAlDevice()); without one, open() fails and the game plays silently.
#include <string>

#include "engine/core/Math.h"

namespace engine::audio {

class AudioClip;

namespace device {
bool open();  // true when open (a real card or a silent driver)
bool isOpen();
void close();
std::string name();

unsigned createVoice();
void destroyVoice(unsigned voice);
// Starts the clip from `offset` seconds (uploading it first if needed).
void start(unsigned voice, const AudioClip& clip, float offset, bool loop);
void stop(unsigned voice);
void pause(unsigned voice);
void resume(unsigned voice);
void set(unsigned voice, float gain, float pitch, bool spatial, const vec3& position, float minDistance,
         float maxDistance);
void releaseClip(const AudioClip* clip);
void setListener(const vec3& position, const vec3& forward, const vec3& up);
}  // namespace device

// What a device backend provides: the functions above, one pointer each.
struct DeviceBackend {
    bool (*open)();
    bool (*isOpen)();
    void (*close)();
    std::string (*name)();
    unsigned (*createVoice)();
    void (*destroyVoice)(unsigned voice);
    void (*start)(unsigned voice, const AudioClip& clip, float offset, bool loop);
    void (*stop)(unsigned voice);
    void (*pause)(unsigned voice);
    void (*resume)(unsigned voice);
    void (*set)(unsigned voice, float gain, float pitch, bool spatial, const vec3& position,
                float minDistance, float maxDistance);
    void (*releaseClip)(const AudioClip* clip);
    void (*setListener)(const vec3& position, const vec3& forward, const vec3& up);
};
void setDeviceBackend(const DeviceBackend* backend);

// OpenAL Soft; defined in its own link target, engine_audio_openal.
void useOpenAlDevice();

}  // namespace engine::audio
