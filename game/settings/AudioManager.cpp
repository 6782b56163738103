/*
 * Keeps one audio object alive across scenes and drives music, effects and the global sound pause
 * from it. Each scene load picks the next clip, fades the current music out and then starts the
 * pick; a loaded race skips the fade and starts its track at once. The fade routine's id is shared
 * state: whoever starts music directly must stop a running fade first, or its end would restart
 * the music. Race code reaches the effects and the pause through hooks that are renewed on every
 * scene load and cleared when the manager is destroyed.
 */
#include "game/settings/AudioManager.h"

#include "game/race/CarSounds.h"

#include <random>

#include "engine/audio/AudioListener.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/EventManager.h"
#include "game/data/SaveManager.h"
#include "game/race/RaceAudio.h"
#include "game/race/standin/RaceStarter.h"

namespace game {

using engine::audio::AudioSource;

void AudioManager::awake() {
    // A second manager removes its whole object and returns before it subscribes to scene loads;
    // start() and onDestroy() also check `instance`, so it can't disturb the first.
    if (instance && instance != this) {
        engine::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(&gameObject());
    sceneLoaded_ =
        engine::SceneManager::sceneLoaded().subscribe([this](engine::Scene& s) { handleSceneLoaded(s); });
}

void AudioManager::start() {
    if (instance != this) return;
    // Normally finds the source create() added, which is routed to the effects group. One added
    // here has no mixer group.
    audioSource = gameObject().getComponent<AudioSource>();
    if (!audioSource) audioSource = gameObject().addComponent<AudioSource>();
    // The saved volumes are applied here and not in awake() because create() assigns the mixer
    // only after addComponent has returned.
    SetMusicVolume(SaveManager::GetMusicVolume());
    SetEffectVolume(SaveManager::GetEffectVolume());
    SetCarVolume(SaveManager::GetCarVolume());
    // the first scene was loaded before this component existed
    handleSceneLoaded(engine::SceneManager::activeScene());
}

// The hooks capture nothing and look up `instance` at each call, so one that is called without a
// manager does nothing instead of using a dead pointer.
void AudioManager::plugRaceAudio() {
    // the race's sounds and the pause panel's mute come through here while the manager lives
    RaceAudio::setPlayer([](RaceAudio::Sound s) {
        if (!instance) return;
        switch (s) {
            case RaceAudio::Sound::RaceStart01:
                return instance->playRaceStart01();
            case RaceAudio::Sound::RaceStart02:
                return instance->playRaceStart02();
            case RaceAudio::Sound::Gate:
                return instance->PlayGateSound();
            case RaceAudio::Sound::Whoosh23:
                return instance->PlayWhoosh23();
            case RaceAudio::Sound::Star1:
                return instance->PlayStar1();
            case RaceAudio::Sound::Star2:
                return instance->PlayStar2();
            case RaceAudio::Sound::Star3:
                return instance->PlayStar3();
        }
    });
    // Muting and pausing share this function and one on/off state, not a count: if both were
    // switched on, releasing either brings the sound back.
    auto muter = [](bool mute) {
        if (!instance) return;
        if (mute)
            instance->MuteAllAudio();
        else
            instance->UnmuteAllAudio();
    };
    RaceAudio::setMuter(muter);
    RaceAudio::setPauser(muter);
}

void AudioManager::onEnable() {
    EventManager::OnRaceLoaded.add(this, &AudioManager::PlayInGameMusic);
}

void AudioManager::onDisable() {
    EventManager::OnRaceLoaded.remove(this, &AudioManager::PlayInGameMusic);
}

void AudioManager::onDestroy() {
    // Without this check a duplicate on its way out would clear the hooks of the manager that
    // stays.
    if (instance != this) return;
    instance = nullptr;
    RaceAudio::setPlayer(nullptr);
    RaceAudio::setMuter(nullptr);
    RaceAudio::setPauser(nullptr);
}

// The value goes to the mixer in decibels as given, without a range check. With no mixer it is
// dropped, not kept for later.
void AudioManager::SetMusicVolume(float dB) {
    if (audioMasterMixer) audioMasterMixer->setFloat("MusicVolume", dB);
}
void AudioManager::SetEffectVolume(float dB) {
    if (audioMasterMixer) audioMasterMixer->setFloat("EffectVolume", dB);
}
void AudioManager::SetCarVolume(float dB) {
    if (audioMasterMixer) audioMasterMixer->setFloat("CarVolume", dB);
}

void AudioManager::handleSceneLoaded(engine::Scene&) {
    // after the scene's own stand-in player took the hooks
    plugRaceAudio();
    // A RaceStarter in the scene marks it as a track, so the race clips are fetched now and not
    // when the race begins.
    if (engine::GameObject::findObjectOfType<RaceStarter>()) LoadRaceMusic();
    if (fadeOut_) stopRoutine(*fadeOut_);
    fadeOut_.reset();
    // Chosen before the fade starts, because the fade plays whatever musicClipToPlay holds when it
    // ends. On a track scene that is usually nothing, which gives silence until OnRaceLoaded.
    SelectMusicToPlay();
    FadeOutPublic();
    StopBonusCounter();
    StopDigitalLoading();
    // A pause set in the previous scene would otherwise carry over and keep the new one silent.
    if (engine::audio::AudioListener::pause()) engine::audio::AudioListener::setPause(false);
}

void AudioManager::LoadRaceMusic() {
    // Filled once and then reused; if no clip could be had, the next call tries again.
    if (!gameMusicClipArray.empty()) return;
    for (const char* n : {"raceMusic1", "raceMusic2", "raceMusic3"})
        if (auto clip = engine::audio::SoundLibrary::get(n)) gameMusicClipArray.push_back(clip);
}

void AudioManager::SelectMusicToPlay() {
    musicClipToPlay.reset();
    if (engine::SceneManager::activeScene().name() == "MainMenu") {
        musicClipToPlay = menuMusic;
    } else if (isMapTrackStarted && (LoadRaceMusic(), !gameMusicClipArray.empty())) {
        // Each pick uses a fresh generator with the next seed: 1 for the first, 2 for the second.
        // The same starting seed therefore repeats the same order of tracks.
        std::mt19937 rng(seed++);
        musicClipToPlay = gameMusicClipArray[rng() % gameMusicClipArray.size()];
        // The flag is used up by the pick, so a later scene load doesn't choose race music again
        // until another race has loaded.
        isMapTrackStarted = false;
    }
}

void AudioManager::FadeOutPublic() {
    // A fade already running is replaced, so two routines never lower the volume together; the new
    // one goes on from the current volume.
    if (fadeOut_) stopRoutine(*fadeOut_);
    fadeOut_ = startRoutine(fadeOutRoutine());
}

engine::Routine AudioManager::fadeOutRoutine() {
    // Volume falls by the frame's seconds, so a full fade takes about one second. With frames of
    // 0.25 s it goes 1, 0.75, 0.5, 0.25, 0 and the loop ends. Music that is already quiet, or a
    // missing source, skips the loop.
    while (musicAudioSource && musicAudioSource->volume > 0.01f) {
        musicAudioSource->volume -= engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    fadeOut_.reset();
    // Must come before PlayMusic, which loads the chosen clip again; the other way round, the
    // track just started would lose its data.
    UnloadAllMusicAudioClips();
    PlayMusic();
}

void AudioManager::PlayMusic() {
    if (!musicAudioSource) return;
    musicAudioSource->clip = musicClipToPlay;
    // Undoes the fade, which lowered the source's own volume; the player's music setting lives in
    // the mixer and isn't touched.
    musicAudioSource->volume = 1.0f;
    if (musicClipToPlay) {
        musicClipToPlay->loadAudioData();
        musicAudioSource->play();
    } else {
        musicAudioSource->stop();
    }
}

void AudioManager::PlayInGameMusic() {
    // Set before the selection, which picks a race track only while this flag is on.
    isMapTrackStarted = true;
    SelectMusicToPlay();
    // A fade left running would, at its end, unload this track's data and start it over.
    if (fadeOut_) stopRoutine(*fadeOut_);
    fadeOut_.reset();
    PlayMusic();
}

// Frees only the sample data; the clips stay in their lists so PlayMusic can load them again.
void AudioManager::UnloadAllMusicAudioClips() {
    if (menuMusic) menuMusic->unloadAudioData();
    for (auto& c : gameMusicClipArray)
        if (c) c->unloadAudioData();
}

void AudioManager::MuteAllAudio() {
    if (!engine::audio::AudioListener::pause()) engine::audio::AudioListener::setPause(true);
}
void AudioManager::UnmuteAllAudio() {
    if (engine::audio::AudioListener::pause()) engine::audio::AudioListener::setPause(false);
}

void AudioManager::OnApplicationFocus(bool focus) {
    engine::Log::info(focus ? "audio: focus gained" : "audio: focus lost");
    UnmuteAllAudio();
}

void AudioManager::StopBonusCounter() {
    if (bonusCounter) bonusCounter->stop();
}
void AudioManager::StopDigitalLoading() {
    // Paused, not stopped, but the next PlayDigitalLoading still starts from the beginning because
    // play() stops the source first.
    if (digitalLoading) digitalLoading->pause();
}

// These clips share one source, so a new one cuts off the one before it.
void AudioManager::playFXAudioClip(const std::shared_ptr<engine::audio::AudioClip>& clip) {
    if (!clip || !audioSource) return;
    audioSource->clip = clip;
    audioSource->play();
}

void AudioManager::play(AudioSource* source) {
    if (source) {
        // Stopping first makes a quick repeat start the effect again from its beginning.
        source->stop();
        source->play();
    }
}

// Nothing remembers the car, so one created later needs its own call.
void AudioManager::RouteCarSounds(engine::GameObject* car) {
    if (!car || !audioMasterMixer) return;
    auto carGroup = audioMasterMixer->findGroup("Car");
    auto nitro = audioMasterMixer->findGroup("nitro");
    for (auto* sounds : car->getComponentsInChildren<CarSounds>(true)) sounds->route(carGroup, nitro);
}

namespace {
// These names must match the ones create() passes to effect(); a sound missing here isn't prepared
// ahead.
const std::vector<std::string> kEffects = {
    "click",          "unlock",    "decal",  "wheelChange", "paint",  "buy",         "raceStart01",
    "raceStart02",    "levelUp",   "star1",  "star2",       "star3",  "gate",        "tuneItem",
    "digitalLoading", "newUnlock", "charge", "swoosh",      "whoosh", "bonusCounter"};
}  // namespace

void AudioManager::PrepareSounds() {
    std::vector<std::string> names = kEffects;
    names.insert(names.begin(), "menuMusic");
    engine::audio::SoundLibrary::prepare(names);
}

AudioManager* AudioManager::create() {
    if (instance) return instance;
    auto* go = engine::GameObject::create("AudioManager");
    auto* am = go->addComponent<AudioManager>();
    am->audioMasterMixer = engine::audio::AudioMixer::createGameMixer();
    auto effects = am->audioMasterMixer->findGroup("Effects");
    // Music gets a child object of its own, so the getComponent in start() finds the effects
    // source and not this one.
    auto* music = engine::GameObject::create("Music", &go->transform())->addComponent<AudioSource>();
    music->outputAudioMixerGroup = am->audioMasterMixer->findGroup("Music");
    music->loop = true;
    am->musicAudioSource = music;
    am->menuMusic = engine::audio::SoundLibrary::get("menuMusic");
    // One source per effect lets different effects overlap, while a repeat of the same one
    // restarts it.
    auto effect = [&](const char* name) {
        auto* s = engine::GameObject::create(name, &go->transform())->addComponent<AudioSource>();
        s->clip = engine::audio::SoundLibrary::get(name);
        s->outputAudioMixerGroup = effects;
        return s;
    };
    am->clickEffect = effect("click");
    am->unlockCar = effect("unlock");
    am->decal = effect("decal");
    am->wheelChange = effect("wheelChange");
    am->paint = effect("paint");
    am->buyItem = effect("buy");
    am->raceStart01 = effect("raceStart01");
    am->raceStart02 = effect("raceStart02");
    am->levelUp = effect("levelUp");
    am->stars[0] = effect("star1");
    am->stars[1] = effect("star2");
    am->stars[2] = effect("star3");
    am->gate = effect("gate");
    am->tuneItem = effect("tuneItem");
    am->digitalLoading = effect("digitalLoading");
    am->newUnlock = effect("newUnlock");
    am->charge = effect("charge");
    // The field and sound names differ here: PlaySwoosh plays startUp, which holds "swoosh", while
    // whoosh23 holds "whoosh".
    am->startUp = effect("swoosh");
    am->whoosh23 = effect("whoosh");
    am->bonusCounter = effect("bonusCounter");
    // Runs until StopBonusCounter, which each scene load also calls so the loop can't outlive its
    // screen.
    am->bonusCounter->loop = true;
    am->audioSource = go->addComponent<AudioSource>();
    am->audioSource->outputAudioMixerGroup = effects;
    return am;
}

}  // namespace game
