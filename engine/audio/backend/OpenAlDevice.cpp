// OpenAL Soft device. Where no device opens (no sound card) everything here is a no-op and the
// audio system plays silently.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine::audio {
namespace openal {

namespace {
// A clip's samples as uploaded to OpenAL. An id of 0 means no buffer yet; version is the clip's
// version at the upload, and a different one calls for a new upload.
struct Buffer {
    ALuint id = 0;
    unsigned version = 0;
};
struct State {
    ALCdevice* dev = nullptr;
    ALCcontext* ctx = nullptr;
    // Keyed by the clip's address, so a clip going away needs releaseClip(): a later clip could
    // get the same address and find the old entry.
    std::unordered_map<const AudioClip*, Buffer> buffers;
};
State& st() {
    // never destroyed: components reach it from their destructors during static teardown
    static State& s = *new State;
    return s;
}

// Returns the clip's buffer, uploading only on first use or after the version changed. 0 means
// failure.
ALuint bufferFor(const AudioClip& clip) {
    auto& b = st().buffers[&clip];
    if (b.id && b.version == clip.version()) return b.id;
    if (!b.id) alGenBuffers(1, &b.id);
    if (alGetError() != AL_NO_ERROR || !b.id) return 0;
    // OpenAL positions mono buffers only; a stereo clip plays without placement or distance
    // falloff.
    ALenum fmt = clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    alBufferData(b.id, fmt, clip.samples.data(),
                 static_cast<ALsizei>(clip.samples.size() * sizeof(std::int16_t)), clip.sampleRate);
    b.version = clip.version();
    return alGetError() == AL_NO_ERROR ? b.id : 0;
}
}  // namespace

void close();

// dev and ctx end up both set or both null. The other functions test dev alone, so a failure here
// turns them into no-ops.
bool open() {
    auto& s = st();
    if (s.dev) return true;
    s.dev = alcOpenDevice(nullptr);
    if (!s.dev) {
        Log::info("audio: no sound device; playing silently");
        return false;
    }
    s.ctx = alcCreateContext(s.dev, nullptr);
    if (!s.ctx || !alcMakeContextCurrent(s.ctx)) {
        Log::info("audio: the sound device gave no context; playing silently");
        if (s.ctx) alcDestroyContext(s.ctx);
        alcCloseDevice(s.dev);
        s.dev = nullptr;
        s.ctx = nullptr;
        return false;
    }
    // Full gain up to the reference distance, then falling with distance until the maximum, where
    // it stays. With a reference of 1, a source 2 away plays at half gain.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    static bool atExit = false;
    // Registered once however often the device is reopened; close() returns at once if it is
    // already closed.
    if (!atExit) {
        atExit = true;
        std::atexit([] { openal::close(); });  // OpenAL complains about devices left open at exit
    }
    return true;
}

bool isOpen() {
    return st().dev != nullptr;
}

std::string name() {
    if (!st().dev) return {};
    const ALCchar* n = alcGetString(st().dev, ALC_DEVICE_SPECIFIER);
    return n ? n : "";
}

// The order matters: buffers are deleted while their context is current, and the context is
// released before it is destroyed and its device closed. Clearing the map makes a reopened device
// upload afresh.
void close() {
    auto& s = st();
    if (!s.dev) return;
    for (auto& [clip, b] : s.buffers)
        if (b.id) alDeleteBuffers(1, &b.id);
    s.buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(s.ctx);
    alcCloseDevice(s.dev);
    s.dev = nullptr;
    s.ctx = nullptr;
}

// A voice is an OpenAL source id. 0 stands for no voice, and the other voice functions ignore it.
unsigned createVoice() {
    if (!st().dev) return 0;
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of device sources: this one stays silent
    return id;
}

void destroyVoice(unsigned v) {
    if (!st().dev || !v) return;
    ALuint id = v;
    alSourceStop(id);
    alDeleteSources(1, &id);
}

void start(unsigned v, const AudioClip& clip, float offset, bool loop) {
    if (!st().dev || !v) return;
    // OpenAL refuses to change the buffer of a playing source, so it is stopped first.
    alSourceStop(v);
    ALuint buf = bufferFor(clip);
    alSourcei(v, AL_BUFFER, static_cast<ALint>(buf));
    // Setting buffer 0 has already detached the previous clip, so a failed upload leaves the voice
    // silent.
    if (!buf) return;
    alSourcei(v, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(v, AL_SEC_OFFSET, offset);
    alSourcePlay(v);
}

void stop(unsigned v) {
    if (st().dev && v) alSourceStop(v);
}
void pause(unsigned v) {
    if (st().dev && v) alSourcePause(v);
}
void resume(unsigned v) {
    // Playing a paused source continues where it stopped; a stopped one would begin again.
    if (st().dev && v) alSourcePlay(v);
}

void set(unsigned v, float gain, float pitch, bool spatial, const vec3& p, float minD, float maxD) {
    if (!st().dev || !v) return;
    alSourcef(v, AL_GAIN, gain);
    alSourcef(v, AL_PITCH, pitch);
    // A 2D sound is placed relative to the listener, at zero offset, so it stays at full gain
    // wherever the listener goes.
    alSourcei(v, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
    if (spatial) {
        // our +Z forward, OpenAL's -Z forward: mirror z
        alSource3f(v, AL_POSITION, p.x, p.y, -p.z);
        alSourcef(v, AL_REFERENCE_DISTANCE, minD);
        alSourcef(v, AL_MAX_DISTANCE, maxD);
    } else {
        alSource3f(v, AL_POSITION, 0, 0, 0);
    }
}

void releaseClip(const AudioClip* clip) {
    auto& s = st();
    auto it = s.buffers.find(clip);
    if (it == s.buffers.end()) return;
    if (s.dev && it->second.id) alDeleteBuffers(1, &it->second.id);  // fails harmlessly while queued
    s.buffers.erase(it);
}

void setListener(const vec3& p, const vec3& f, const vec3& u) {
    if (!st().dev) return;
    alListener3f(AL_POSITION, p.x, p.y, -p.z);
    // Forward first, then up, with z mirrored as for positions. Our forward (0, 0, 1) becomes (0,
    // 0, -1).
    ALfloat ori[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_ORIENTATION, ori);
}

}  // namespace openal

void useOpenAlDevice() {
    // Static because its address is handed on and must outlive this call. The entries are matched
    // by position, so their order has to follow the fields of DeviceBackend.
    static const DeviceBackend b{&openal::open,       &openal::isOpen,      &openal::close,
                                 &openal::name,       &openal::createVoice, &openal::destroyVoice,
                                 &openal::start,      &openal::stop,        &openal::pause,
                                 &openal::resume,     &openal::set,         &openal::releaseClip,
                                 &openal::setListener};
    setDeviceBackend(&b);
}

}  // namespace engine::audio
