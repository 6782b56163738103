/*
 * Holds a tree of volume groups and lets named parameters set their levels. Groups point up to
 * their parents, so a source's gain is found by walking from its group to the master and
 * multiplying. Parameters share ownership of the group they control, and setFloat() writes the
 * level that the next gain() call reads.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine::audio {

// Computed afresh on each call, so level changes take effect at once. A group at -20 dB under a
// parent at -20 dB gives 0.1 * 0.1 = 0.01.
float AudioMixerGroup::gain() const {
    float g = 1.0f;
    for (const AudioMixerGroup* p = this; p; p = p->parent.get()) {
        // One muted group anywhere up the chain silences everything below it.
        if (p->mute) return 0.0f;
        g *= AudioMixer::decibelToGain(p->volumeDb);
    }
    return g;
}

float AudioMixer::decibelToGain(float db) {
    // The bottom of the range is true silence, not the 0.0001 that the formula would give.
    if (db <= MinDb) return 0.0f;
    // 20 dB is a factor of 10, and higher values are capped there. The cap matters because
    // volumeDb is public and can be set without setFloat().
    return std::pow(10.0f, std::min(db, MaxDb) / 20.0f);
}

AudioMixer::AudioMixer(std::string name) {
    // The master must stay the first element, since master() returns the front of the list.
    groups_.push_back(std::make_shared<AudioMixerGroup>(std::move(name), nullptr));
}

std::shared_ptr<AudioMixerGroup> AudioMixer::addGroup(const std::string& name,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    // Without a parent the group hangs under the master, so the master level reaches it too.
    auto g = std::make_shared<AudioMixerGroup>(name, parent ? std::move(parent) : master());
    groups_.push_back(g);
    return g;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::findGroup(const std::string& name) const {
    for (auto& g : groups_)
        if (g->name == name) return g;
    return nullptr;
}

void AudioMixer::exposeVolume(const std::string& parameter, std::shared_ptr<AudioMixerGroup> group) {
    // Exposing a name again rebinds it. The group must not be null, as setFloat and getFloat
    // dereference it.
    exposed_[parameter] = std::move(group);
}

bool AudioMixer::setFloat(const std::string& parameter, float db) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) {
        Log::warning("mixer: no exposed parameter '" + parameter + "'");
        return false;
    }
    // Clamping does not remove NaN, so it is refused here and the old level stays.
    if (std::isnan(db)) return false;
    it->second->volumeDb = std::clamp(db, MinDb, MaxDb);
    return true;
}

// For an unknown parameter db is left as it was, and unlike setFloat nothing is logged.
bool AudioMixer::getFloat(const std::string& parameter, float& db) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    db = it->second->volumeDb;
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> out;
    // The map keeps its keys sorted, so the names come out in that order, not in the order they
    // were exposed.
    for (auto& [k, v] : exposed_) out.push_back(k);
    return out;
}

std::shared_ptr<AudioMixer> AudioMixer::createGameMixer() {
    auto m = std::make_shared<AudioMixer>("Master");
    auto music = m->addGroup("Music");
    auto effects = m->addGroup("Effects");
    auto car = m->addGroup("Car");
    // Being a child of the car group, it follows "CarVolume" without a parameter of its own.
    m->addGroup("nitro", car);
    m->exposeVolume("MusicVolume", music);
    m->exposeVolume("EffectVolume", effects);
    m->exposeVolume("CarVolume", car);
    return m;
}

}  // namespace engine::audio
