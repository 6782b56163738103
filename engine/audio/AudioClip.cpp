/*
 * Makes 16-bit clips from code or from WAV files and manages the release of their device copies.
 * tone() shapes a wave and hands it to synth(), which samples a function over time and passes the
 * floats to fromFloats() for conversion; loadWav() fills the samples itself by walking the file's
 * chunks. Unloading stops the sources that play the clip before its device copy goes, while the
 * samples stay.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"

namespace engine::audio {

namespace {
constexpr float TwoPi = 6.283185307179586f;
// Clamping comes first so that loud input clips instead of wrapping round: 1.5 becomes 32767, and
// 0.5 becomes 16384.
std::int16_t toPcm(float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}
}  // namespace

// defined in AudioSystem.cpp: stops the sources that play a clip whose data goes away
void stopSourcesPlaying(const AudioClip* clip);

// Counts frames, not samples: 44100 stereo samples at 44100 Hz last 0.5 s.
float AudioClip::length() const {
    return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f;
}

void AudioClip::unloadAudioData() {
    if (!loaded_) return;
    // Must come before releaseClip, so that no source is still playing the data being released.
    stopSourcesPlaying(this);
    device::releaseClip(this);
    loaded_ = false;
}

AudioClip::~AudioClip() {
    // The device is told by address, so this has to happen while the address still belongs to this
    // clip.
    device::releaseClip(this);
}

std::shared_ptr<AudioClip> AudioClip::fromFloats(std::string name, int rate, const std::vector<float>& mono) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = rate;
    c->channels = 1;
    c->samples.resize(mono.size());
    std::transform(mono.begin(), mono.end(), c->samples.begin(), toPcm);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::synth(std::string name, float seconds,
                                            const std::function<float(float)>& fn, int rate) {
    // The fraction is dropped and a negative length gives an empty clip; 0.5 s at 44100 Hz makes
    // 22050 samples.
    auto n = static_cast<std::size_t>(std::max(0.0f, seconds) * rate);
    std::vector<float> v(n);
    // Called once per sample in rising time order, so fn may keep state between calls, as the
    // noise wave does.
    for (std::size_t i = 0; i < n; ++i) v[i] = fn(static_cast<float>(i) / rate);
    return fromFloats(std::move(name), rate, v);
}

std::shared_ptr<AudioClip> AudioClip::tone(std::string name, Wave wave, float freq, float seconds, float amp,
                                           int rate) {
    // The fixed seed makes a noise tone come out the same each time it is built with the same
    // arguments.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    // At most a quarter of the length, so the two fades cannot overlap: a 0.02 s tone fades over
    // 0.005 s.
    const float fade = std::min(0.01f, seconds * 0.25f);
    return synth(
        std::move(name), seconds,
        [&](float t) {
            // Position within the current cycle, from 0 up to 1; the wave shapes below are written
            // in terms of it.
            float ph = std::fmod(t * freq, 1.0f);
            float v = 0;
            switch (wave) {
                case Wave::Sine:
                    v = std::sin(TwoPi * ph);
                    break;
                case Wave::Square:
                    v = ph < 0.5f ? 1.0f : -1.0f;
                    break;
                case Wave::Saw:
                    v = 2 * ph - 1;
                    break;
                case Wave::Triangle:
                    // Runs from -1 at the start of the cycle to 1 at its middle and back.
                    v = 1 - 4 * std::abs(ph - 0.5f);
                    break;
                case Wave::Noise:
                    v = noise(rng);
                    break;
            }
            float env = 1.0f;
            // The smaller of the two ramps wins: 0.005 s after the start, a 0.01 s fade gives 0.5.
            // The test on fade avoids dividing by zero for an empty tone.
            if (fade > 0) env = std::min({1.0f, t / fade, (seconds - t) / fade});
            return v * amp * std::max(0.0f, env);
        },
        rate);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path, std::string& error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        error = "cannot open " + path;
        return nullptr;
    }
    std::vector<char> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Copied with memcpy because the offset need not be aligned; the caller must make sure the
    // bytes exist.
    auto u32 = [&](std::size_t o) {
        std::uint32_t v;
        std::memcpy(&v, d.data() + o, 4);
        return v;
    };
    auto u16 = [&](std::size_t o) {
        std::uint16_t v;
        std::memcpy(&v, d.data() + o, 2);
        return v;
    };
    if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) != 0 || std::memcmp(d.data() + 8, "WAVE", 4) != 0) {
        error = path + " is not a WAV file";
        return nullptr;
    }
    int channels = 0, rate = 0, bits = 0;
    bool fmtSeen = false;
    // Each chunk is a four-byte tag, a four-byte size and a body. Unknown chunks are stepped over,
    // and so is a data chunk that comes before the format.
    for (std::size_t o = 12; o + 8 <= d.size();) {
        std::uint32_t size = u32(o + 4);
        std::size_t body = o + 8;
        if (body + size > d.size())
            size = static_cast<std::uint32_t>(d.size() - body);  // truncated file: use what is there
        if (std::memcmp(d.data() + o, "fmt ", 4) == 0 && size >= 16) {
            if (u16(body) != 1) {
                error = path + ": only PCM WAV is supported";
                return nullptr;
            }
            channels = u16(body + 2);
            rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            fmtSeen = true;
        } else if (std::memcmp(d.data() + o, "data", 4) == 0 && fmtSeen) {
            if ((channels != 1 && channels != 2) || (bits != 8 && bits != 16) || rate <= 0) {
                error = path + ": unsupported format (mono/stereo, 8 or 16 bit)";
                return nullptr;
            }
            auto c = std::make_shared<AudioClip>();
            c->name = path;
            c->sampleRate = rate;
            c->channels = channels;
            if (bits == 16) {
                // Halving the byte count drops an odd last byte.
                c->samples.resize(size / 2);
                std::memcpy(c->samples.data(), d.data() + body, c->samples.size() * 2);
            } else {
                c->samples.resize(size);
                // 8-bit WAV samples are unsigned with silence at 128: 128 becomes 0, 255 becomes
                // 32512 and 0 becomes -32768.
                for (std::size_t i = 0; i < size; ++i)
                    c->samples[i] =
                        static_cast<std::int16_t>((static_cast<unsigned char>(d[body + i]) - 128) << 8);
            }
            return c;
        }
        // Chunk bodies are padded to an even length, so a body of 5 bytes advances by 6.
        o = body + size + (size & 1);
    }
    error = path + ": no audio data";
    return nullptr;
}

}  // namespace engine::audio
