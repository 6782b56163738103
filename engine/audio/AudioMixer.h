#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

// A bus of the mixer: its volume in decibels applies to every source routed to it and to its
// child groups.
class AudioMixerGroup {
  public:
    AudioMixerGroup(std::string n, std::shared_ptr<AudioMixerGroup> p)
        : name(std::move(n)), parent(std::move(p)) {}
    std::string name;
    std::shared_ptr<AudioMixerGroup> parent;
    float volumeDb = 0.0f;
    bool mute = false;

    // Product of the linear gains of this group and its parents.
    float gain() const;
};

// Groups under a master group, with named "exposed" parameters that set a group's volume in
// decibels. Volumes are kept in -80..+20 dB; -80 dB and below is silence.
class AudioMixer {
  public:
    static constexpr float MinDb = -80.0f;
    static constexpr float MaxDb = 20.0f;

    explicit AudioMixer(std::string name = "Master");

    std::shared_ptr<AudioMixerGroup> master() const { return groups_.front(); }
    std::shared_ptr<AudioMixerGroup> addGroup(const std::string& name,
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    std::shared_ptr<AudioMixerGroup> findGroup(const std::string& name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    void exposeVolume(const std::string& parameter, std::shared_ptr<AudioMixerGroup> group);
    // False (and nothing changes) for a parameter that is not exposed.
    bool setFloat(const std::string& parameter, float db);
    bool getFloat(const std::string& parameter, float& db) const;
    std::vector<std::string> exposedParameters() const;

    // The game's mixer: Master -> Music, Effects, Car -> nitro, with "MusicVolume",
    // "EffectVolume" and "CarVolume" exposed.
    static std::shared_ptr<AudioMixer> createGameMixer();

    static float decibelToGain(float db);

  private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>> exposed_;
};

}  // namespace engine::audio
