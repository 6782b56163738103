#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace game {

// The one owner of music and interface effects for the whole run: the three mixer volumes, menu
// music in "MainMenu", a random race track once a race has loaded, a fade-out on every scene load,
// and the pause of all sound while the race is paused.
class AudioManager : public engine::Component {
  public:
    static inline AudioManager* instance = nullptr;

    std::shared_ptr<engine::audio::AudioMixer> audioMasterMixer;
    engine::audio::AudioSource* musicAudioSource = nullptr;
    std::shared_ptr<engine::audio::AudioClip> menuMusic;
    std::vector<std::shared_ptr<engine::audio::AudioClip>> gameMusicClipArray;

    engine::audio::AudioSource *clickEffect = nullptr, *unlockCar = nullptr, *decal = nullptr,
                               *wheelChange = nullptr, *paint = nullptr, *buyItem = nullptr,
                               *raceStart01 = nullptr, *raceStart02 = nullptr, *levelUp = nullptr,
                               *gate = nullptr, *tuneItem = nullptr, *digitalLoading = nullptr,
                               *newUnlock = nullptr, *charge = nullptr, *startUp = nullptr,
                               *whoosh23 = nullptr, *bonusCounter = nullptr;
    engine::audio::AudioSource* stars[3] = {nullptr, nullptr, nullptr};
    engine::audio::AudioSource* audioSource = nullptr;
    std::shared_ptr<engine::audio::AudioClip> musicClipToPlay;
    bool isMapTrackStarted = false;
    // Race track choice; tests seed it.
    unsigned seed = 1;

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    void SetMusicVolume(float dB);
    void SetEffectVolume(float dB);
    void SetCarVolume(float dB);
    // Puts a car's own sounds (CarSounds) on the mixer's "Car" group, so the car volume reaches them.
    void RouteCarSounds(engine::GameObject* car);

    // Starts making the sounds create() takes (the menu music and the effects) on a worker, so
    // they are ready when the audio manager is made after the window opens.
    static void PrepareSounds();
    // The race tracks are made on the first track scene's load (behind its loading screen), not
    // at start-up, where they would hold up the menu.
    void LoadRaceMusic();
    void SelectMusicToPlay();
    void FadeOutPublic();
    void PlayInGameMusic();
    void PlayMusic();
    void UnloadAllMusicAudioClips();
    void MuteAllAudio();
    void UnmuteAllAudio();
    void OnApplicationFocus(bool focus);

    void playClickEffect() { play(clickEffect); }
    void playUnlockCar() { play(unlockCar); }
    void playDecalInstall() { play(decal); }
    void playWheelChange() { play(wheelChange); }
    void playPaint() { play(paint); }
    void playBuyItem() { play(buyItem); }
    void playRaceStart01() { play(raceStart01); }
    void playRaceStart02() { play(raceStart02); }
    void PlayLevelUpEffect() { play(levelUp); }
    void PlayStar1() { play(stars[0]); }
    void PlayStar2() { play(stars[1]); }
    void PlayStar3() { play(stars[2]); }
    void PlayGateSound() { play(gate); }
    void TuneItemSound() { play(tuneItem); }
    void PlayDigitalLoading() { play(digitalLoading); }
    void PlayNewUnlock() { play(newUnlock); }
    void PlayCharge() { play(charge); }
    void PlaySwoosh() { play(startUp); }
    void PlayWhoosh23() { play(whoosh23); }
    void PlayBonusCounter() { play(bonusCounter); }
    void StopBonusCounter();
    void StopDigitalLoading();
    void playFXAudioClip(const std::shared_ptr<engine::audio::AudioClip>& clip);

    bool fading() const { return fadeOut_.has_value(); }

    // The whole set-up the game uses: the mixer, the synthesised music and every effect source.
    static AudioManager* create();

  private:
    static void play(engine::audio::AudioSource* source);
    void plugRaceAudio();
    void handleSceneLoaded(engine::Scene& scene);
    engine::Routine fadeOutRoutine();
    std::optional<engine::RoutineId> fadeOut_;
    engine::Signal<engine::Scene&>::Subscription sceneLoaded_;
};

}  // namespace game
