#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine::audio {

class AudioSource;

// A car's engine note synthesised from its RPM: a looping clip of engine firing pulses recorded
// at clipRpm, played back at pitch rpm / clipRpm, louder with throttle and revs. Needs an
// AudioSource on the same object (added when missing).
class EngineSound : public Component {
  public:
    float rpm = 800.0f;     // set by the vehicle every frame
    float throttle = 0.0f;  // 0..1
    float idleRpm = 800.0f;
    float maxRpm = 7000.0f;
    int cylinders = 4;
    float idleVolume = 0.35f, fullVolume = 1.0f;
    std::shared_ptr<AudioMixerGroup> output;

    float pitch() const;
    float targetVolume() const;
    AudioSource* source() const;
    float clipRpm() const { return clipRpm_; }

    // The loop: `periods` firing cycles at about `rpm`; returns the exact rpm it was made for.
    static std::shared_ptr<AudioClip> synthesise(float rpm, int cylinders, float& exactRpm,
                                                 int sampleRate = 22050);

    void start() override;
    void lateUpdate() override;

  private:
    float clipRpm_ = 2000.0f;
};

}  // namespace engine::audio
