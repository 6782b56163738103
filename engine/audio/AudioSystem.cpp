#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine::audio {

namespace {
struct State {
    std::vector<AudioSource*> sources;
    unsigned removals = 0;              // sources that left, so a pass knows whether to look again
    std::vector<AudioSource*> scratch;  // the per-frame pass's copy, kept for its memory
    bool allowed = true;
    bool triedOpen = false;
    bool listenerPaused = false;
    float listenerVolume = 1.0f;
};
State& st() {
    // never destroyed: components reach it from their destructors during static teardown
    static State& s = *new State;
    return s;
}
}  // namespace

void registerSource(AudioSource* s) {
    auto& v = st().sources;
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void unregisterSource(AudioSource* s) {
    std::erase(st().sources, s);
    ++st().removals;
}

void stopSourcesPlaying(const AudioClip* clip) {
    auto list = st().sources;
    for (AudioSource* s : list)
        if (s->clip.get() == clip && (s->isPlaying() || s->isPaused())) s->stop();
}

bool AudioListener::pause() {
    return st().listenerPaused;
}
void AudioListener::setPause(bool p) {
    st().listenerPaused = p;
}
float AudioListener::volume() {
    return st().listenerVolume;
}
void AudioListener::setVolume(float v) {
    st().listenerVolume = std::clamp(v, 0.0f, 1.0f);
}

void AudioSystem::setDeviceAllowed(bool allowed) {
    st().allowed = allowed;
}

bool AudioSystem::openDevice() {
    auto& s = st();
    if (device::isOpen()) return true;
    if (!s.allowed || Application::isHeadless() || s.triedOpen) return false;
    s.triedOpen = true;  // a machine without sound is asked once, not every frame
    return device::open();
}

bool AudioSystem::hasDevice() {
    return device::isOpen() || openDevice();
}
std::string AudioSystem::deviceName() {
    return device::name();
}

void AudioSystem::closeDevice() {
    for (AudioSource* s : st().sources) s->stop();
    device::close();
    st().triedOpen = false;
}

void AudioSystem::update(float dt) {
    auto& state = st();
    // the sources as the frame began; one that left during the pass is skipped (looked up only
    // when something did leave)
    std::vector<AudioSource*> list;
    list.swap(state.scratch);
    list.assign(state.sources.begin(), state.sources.end());
    const unsigned removals = state.removals;
    for (AudioSource* s : list)
        if (state.removals == removals ||
            std::find(state.sources.begin(), state.sources.end(), s) != state.sources.end())
            s->advance(dt);
    list.clear();
    state.scratch.swap(list);
    if (device::isOpen()) {
        if (auto* l = GameObject::findObjectOfType<AudioListener>()) {
            Transform& t = l->transform();
            device::setListener(t.position(), t.forward(), t.up());
        }
    }
}

const bool defined =
    Engine::defineSubsystem(SubsystemId::Audio, {&AudioSystem::install, &AudioSystem::reset});

void AudioSystem::install() {
    // sounds play on in real time while the game is paused (the listener pause holds them)
    Engine::addHook(
        Engine::Phase::Render, [] { AudioSystem::update(Time::unscaledDeltaTime()); }, -100);
}

void AudioSystem::reset() {
    auto& s = st();
    for (AudioSource* src : s.sources) src->stop();
    s.sources.clear();
    s.listenerPaused = false;
    s.listenerVolume = 1.0f;
    s.allowed = true;
    s.triedOpen = false;
}

}  // namespace engine::audio
