#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine::audio {

// Plays a clip, in 2D (spatialBlend 0) or at its object's position (spatialBlend > 0). Its play
// state runs on its own clock, so it behaves the same with a sound device, a silent one or none.
class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    bool ignoreListenerPause = false;  // keeps playing while AudioListener is paused
    float spatialBlend = 0.0f;
    float minDistance = 1.0f, maxDistance = 500.0f;

    void play();
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return state_ == PlayState::Playing; }
    bool isPaused() const { return state_ == PlayState::Paused; }
    float time() const { return time_; }
    void setTime(float seconds);

    // What reaches the listener: volume x mixer groups x listener volume (0 when muted).
    float effectiveGain() const;
    // Audible now: playing, not held by the listener pause, gain above zero.
    bool audible() const;

    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    void onEnable() override;
    void onDisable() override;

    // The audio system's frame step: advances the clock, ends finished clips, feeds the device.
    void advance(float dt);

  private:
    enum class PlayState { Stopped, Playing, Paused };
    void releaseVoice();
    void syncVoice(bool restart);
    PlayState state_ = PlayState::Stopped;
    float time_ = 0;
    unsigned voice_ = 0;
    bool voicePaused_ = false;
    const AudioClip* voiceClip_ = nullptr;
    unsigned voiceClipVersion_ = 0;
};

}  // namespace engine::audio
