/*
 * Plays a clip by keeping its own play state and clock and making a device voice follow them. The
 * public calls change the state and then call syncVoice(), which creates, starts, pauses or
 * updates the voice as needed; advance() moves the clock and syncs again. Because the clock does
 * not come from the device, playback still progresses and ends when there is no device or no free
 * voice.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"

namespace engine::audio {

void registerSource(AudioSource* s);
void unregisterSource(AudioSource* s);

// Copies the settings only. A copied voice id would have two owners, and both would destroy it.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o),
      clip(o.clip),
      outputAudioMixerGroup(o.outputAudioMixerGroup),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      playOnAwake(o.playOnAwake),
      mute(o.mute),
      ignoreListenerPause(o.ignoreListenerPause),
      spatialBlend(o.spatialBlend),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance) {}

AudioSource::~AudioSource() {
    releaseVoice();
    unregisterSource(this);
}

void AudioSource::onEnable() {
    // play() registers as well, so registerSource has to accept a source it already holds.
    registerSource(this);
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    stop();
    unregisterSource(this);
}

// Restarts from the beginning even when already playing or paused. Without a clip it acts as
// stop().
void AudioSource::play() {
    if (!clip) {
        stop();
        return;
    }
    if (!isActiveAndEnabled()) return;  // a disabled source cannot play
    registerSource(this);
    // Marks the clip as loaded again, as unloadAudioData() does nothing for a clip that is not.
    clip->loadAudioData();
    // Set before syncVoice, which would release the voice of a stopped source.
    state_ = PlayState::Playing;
    time_ = 0;
    syncVoice(true);
}

void AudioSource::stop() {
    state_ = PlayState::Stopped;
    time_ = 0;
    releaseVoice();
}

void AudioSource::pause() {
    // Only a playing source can pause, so a stopped one cannot be brought to life by pause() and
    // unPause().
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    syncVoice(false);
}

void AudioSource::unPause() {
    if (state_ != PlayState::Paused) return;
    state_ = PlayState::Playing;
    syncVoice(false);
}

void AudioSource::setTime(float seconds) {
    float len = clip ? clip->length() : 0;
    // Kept within the clip, or 0 without one. On a stopped source the value does not last, since
    // play() goes back to 0.
    time_ = std::clamp(seconds, 0.0f, len);
    if (state_ != PlayState::Stopped) syncVoice(true);
}

// Volume 0.5, listener volume 0.8 and group gain 0.1 give 0.04. Negative products are raised to 0.
float AudioSource::effectiveGain() const {
    if (mute) return 0.0f;
    float g = volume * AudioListener::volume();
    if (outputAudioMixerGroup) g *= outputAudioMixerGroup->gain();
    return std::max(0.0f, g);
}

bool AudioSource::audible() const {
    return isPlaying() && !(AudioListener::pause() && !ignoreListenerPause) && effectiveGain() > 0.0f;
}

// Clears the bookkeeping with the voice, so a second call destroys nothing.
void AudioSource::releaseVoice() {
    if (voice_) device::destroyVoice(voice_);
    voice_ = 0;
    voiceClip_ = nullptr;
    voicePaused_ = false;
}

void AudioSource::syncVoice(bool restart) {
    if (!AudioSystem::hasDevice()) return;
    if (state_ == PlayState::Stopped || !clip) {
        releaseVoice();
        return;
    }
    if (!voice_) {
        voice_ = device::createVoice();
        // A new voice has nothing playing. If none is available, the next advance() tries again
        // and starts at the current time_, so the sound joins where it should be by then.
        restart = true;
        if (!voice_) return;
    }
    // A swapped clip, or one whose version was bumped by touch(), is started again at the current
    // position.
    if (restart || voiceClip_ != clip.get() || voiceClipVersion_ != clip->version()) {
        device::start(voice_, *clip, time_, loop);
        voiceClip_ = clip.get();
        voiceClipVersion_ = clip->version();
        // A started voice is running, so a source that should be held is paused again just below.
        voicePaused_ = false;
    }
    // The listener's pause holds the voice without changing state_, so playback resumes by itself
    // when that pause ends.
    bool held = state_ == PlayState::Paused || (AudioListener::pause() && !ignoreListenerPause);
    if (held && !voicePaused_) device::pause(voice_);
    if (!held && voicePaused_) device::resume(voice_);
    voicePaused_ = held;
    vec3 pos = spatialBlend > 0 ? transform().position() : vec3(0);
    device::set(voice_, effectiveGain(), std::max(0.01f, pitch), spatialBlend > 0, pos, minDistance,
                maxDistance);
}

void AudioSource::advance(float dt) {
    if (state_ == PlayState::Playing && !(AudioListener::pause() && !ignoreListenerPause) && clip) {
        // At pitch 2 a step of 0.016 s moves the clock by 0.032 s; a negative pitch leaves it
        // still.
        time_ += dt * std::max(0.0f, pitch);
        float len = clip->length();
        if (time_ >= len) {
            if (loop && len > 0) {
                // Keeps the overshoot so that loops stay in time: 2.03 s in a 2 s clip becomes
                // 0.03 s. An empty clip takes the stop branch, which avoids a modulo by zero.
                time_ = std::fmod(time_, len);
            } else {
                stop();
                return;
            }
        }
    }
    // Runs even when the clock did not move, so that changes to volume, position and listener
    // pause reach the device.
    syncVoice(false);
}

}  // namespace engine::audio
