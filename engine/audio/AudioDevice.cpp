// The device calls forward to the chosen backend; with none, there is no device to open.
#include "engine/audio/AudioDevice.h"

namespace engine::audio {

namespace {
// Returns a reference so that setDeviceBackend can replace the pointer. Null means no backend was
// chosen.
const DeviceBackend*& backend() {
    static const DeviceBackend* b = nullptr;
    return b;
}
}  // namespace

// Closes the previous backend before switching, while setting the same one again leaves it open.
// The new backend is not opened here; open() has to follow.
void setDeviceBackend(const DeviceBackend* b) {
    if (backend() && backend() != b) backend()->close();
    backend() = b;
}

namespace device {
bool open() {
    return backend() && backend()->open();
}
bool isOpen() {
    return backend() && backend()->isOpen();
}
void close() {
    if (backend()) backend()->close();
}
std::string name() {
    return backend() ? backend()->name() : std::string();
}
// Asks for a voice only while the device is open; otherwise returns 0, the id for no voice.
unsigned createVoice() {
    return isOpen() ? backend()->createVoice() : 0;
}
// Like the calls below, this checks only that a backend is set, not that it is open, so a backend
// must accept these calls while closed.
void destroyVoice(unsigned voice) {
    if (backend()) backend()->destroyVoice(voice);
}
void start(unsigned voice, const AudioClip& clip, float offset, bool loop) {
    if (backend()) backend()->start(voice, clip, offset, loop);
}
void stop(unsigned voice) {
    if (backend()) backend()->stop(voice);
}
void pause(unsigned voice) {
    if (backend()) backend()->pause(voice);
}
void resume(unsigned voice) {
    if (backend()) backend()->resume(voice);
}
void set(unsigned voice, float gain, float pitch, bool spatial, const vec3& position, float minDistance,
         float maxDistance) {
    if (backend()) backend()->set(voice, gain, pitch, spatial, position, minDistance, maxDistance);
}
// Each AudioClip destructor ends up here, so it has to work with no backend chosen.
void releaseClip(const AudioClip* clip) {
    if (backend()) backend()->releaseClip(clip);
}
void setListener(const vec3& position, const vec3& forward, const vec3& up) {
    if (backend()) backend()->setListener(position, forward, up);
}
}  // namespace device

}  // namespace engine::audio
