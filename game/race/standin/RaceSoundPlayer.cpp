/*
 * Connects RaceAudio to real audio sources. On awake it creates a child object with a source for
 * each listed sound, then installs callbacks for playing, muting and pausing; on destroy it
 * removes them again if it is still the current player.
 */
#include "game/race/standin/RaceSoundPlayer.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"

namespace game {

void RaceSoundPlayer::awake() {
    // The newest player takes over here, which is how an older one can tell in onDestroy that the
    // callbacks are no longer its own.
    current = this;
    const std::pair<RaceAudio::Sound, const char*> names[] = {{RaceAudio::Sound::RaceStart01, "raceStart01"},
                                                              {RaceAudio::Sound::RaceStart02, "raceStart02"},
                                                              {RaceAudio::Sound::Gate, "gate"},
                                                              {RaceAudio::Sound::Whoosh23, "whoosh"},
                                                              {RaceAudio::Sound::Star1, "star1"},
                                                              {RaceAudio::Sound::Star2, "star2"},
                                                              {RaceAudio::Sound::Star3, "star3"}};
    for (auto& [sound, name] : names) {
        auto* src =
            engine::GameObject::create(name, &transform())->addComponent<engine::audio::AudioSource>();
        src->clip = engine::audio::SoundLibrary::get(name);
        sources.emplace_back(sound, src);
    }
    RaceAudio::setPlayer([this](RaceAudio::Sound sound) {
        for (auto& [s, src] : sources)
            if (s == sound && src->clip) src->play();
    });
    // Mute and pause act on the listener rather than on the sources above, so they are not limited
    // to this player's sounds.
    RaceAudio::setMuter([](bool mute) { engine::audio::AudioListener::setVolume(mute ? 0.0f : 1.0f); });
    RaceAudio::setPauser([](bool pause) { engine::audio::AudioListener::setPause(pause); });
}

void RaceSoundPlayer::onDestroy() {
    // a restarted race's player may already have taken over
    if (current != this) return;
    current = nullptr;
    // The play callback captures this, so it must not outlive the component.
    RaceAudio::setPlayer(nullptr);
    RaceAudio::setMuter(nullptr);
    RaceAudio::setPauser(nullptr);
}

}  // namespace game
