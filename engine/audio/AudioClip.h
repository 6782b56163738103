#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

// Sound data: 16-bit PCM, mono or interleaved stereo. Game sounds are synthesised in code;
// WAV files can be loaded too. The device copy is made on first play and dropped by
// unloadAudioData() (the samples stay, so the clip plays again later).
class AudioClip {
  public:
    enum class Wave { Sine, Square, Saw, Triangle, Noise };

    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<std::int16_t> samples;

    float length() const;  // seconds
    int frames() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }

    bool loaded() const { return loaded_; }
    void loadAudioData() { loaded_ = true; }
    void unloadAudioData();
    unsigned version() const { return version_; }  // bumped when the samples change
    void touch() { ++version_; }

    ~AudioClip();

    // Mono clip from float samples in -1..1 (clipped).
    static std::shared_ptr<AudioClip> fromFloats(std::string name, int sampleRate,
                                                 const std::vector<float>& mono);
    // Mono clip of `seconds` made by fn(time in seconds) -> -1..1.
    static std::shared_ptr<AudioClip> synth(std::string name, float seconds,
                                            const std::function<float(float)>& fn, int sampleRate = 44100);
    // A tone with a short fade in and out (no clicks); noise ignores the frequency.
    static std::shared_ptr<AudioClip> tone(std::string name, Wave wave, float frequency, float seconds,
                                           float amplitude = 0.5f, int sampleRate = 44100);
    // 8- or 16-bit PCM WAV; null with `error` set when the file is missing or not such a WAV.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string& error);

  private:
    bool loaded_ = true;
    unsigned version_ = 1;
};

}  // namespace engine::audio
