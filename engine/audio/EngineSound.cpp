#include "engine/audio/EngineSound.h"

#include <cmath>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace engine::audio {

namespace {
constexpr float TwoPi = 6.283185307179586f;
constexpr float ClipRpm = 2000.0f;  // pitch 0.4 at idle, 3.5 at 7000 rpm
}  // namespace

std::shared_ptr<AudioClip> EngineSound::synthesise(float rpm, int cylinders, float& exactRpm, int rate) {
    cylinders = std::max(1, cylinders);
    // a four-stroke engine fires every cylinder once per two turns
    float firing = rpm / 60.0f * cylinders / 2.0f;
    // a whole number of samples per firing cycle, so the loop joins without a click
    int period = std::max(8, static_cast<int>(std::lround(rate / firing)));
    firing = static_cast<float>(rate) / period;
    exactRpm = firing * 120.0f / cylinders;
    int cycles = std::max(1, static_cast<int>(std::lround(firing * 0.5f)));  // about half a second
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::vector<float> out(static_cast<std::size_t>(period) * cycles);
    for (int c = 0; c < cycles; ++c) {
        // cylinders differ a little from each other, which makes the note rough rather than a pure buzz
        float strength = 0.85f + 0.15f * noise(rng);
        for (int i = 0; i < period; ++i) {
            float ph = static_cast<float>(i) / period;
            float v = 0;
            for (int k = 1; k <= 10; ++k) v += std::sin(TwoPi * k * ph) / k * (k == 2 ? 1.3f : 1.0f);
            // exhaust pulse: a noise burst that decays within the cycle and is zero at its edges
            float burst = std::exp(-ph * 9.0f) * std::sin(3.14159265f * ph) * noise(rng) * 0.6f;
            out[static_cast<std::size_t>(c) * period + i] = (v * 0.35f + burst) * strength * 0.6f;
        }
    }
    return AudioClip::fromFloats("engine", rate, out);
}

AudioSource* EngineSound::source() const {
    return getComponent<AudioSource>();
}

float EngineSound::pitch() const {
    return std::clamp(rpm, idleRpm * 0.5f, maxRpm * 1.1f) / clipRpm_;
}

float EngineSound::targetVolume() const {
    float revs = math::inverseLerp(idleRpm, maxRpm, rpm);
    float load = math::clamp01(throttle);
    return idleVolume + (fullVolume - idleVolume) * math::clamp01(0.6f * revs + 0.4f * load);
}

void EngineSound::start() {
    AudioSource* src = source();
    if (!src) src = gameObject().addComponent<AudioSource>();
    float exact = ClipRpm;
    src->clip = synthesise(ClipRpm, cylinders, exact);
    clipRpm_ = exact;
    src->loop = true;
    src->spatialBlend = 1.0f;
    if (output) src->outputAudioMixerGroup = output;
    src->pitch = pitch();
    src->volume = targetVolume();
    src->play();
}

void EngineSound::lateUpdate() {
    AudioSource* src = source();
    if (!src) return;
    src->pitch = pitch();
    src->volume = targetVolume();
}

}  // namespace engine::audio
