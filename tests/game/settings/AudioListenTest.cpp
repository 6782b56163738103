// The game's sound as a listener hears it: the mix rendered offline through the loopback device.
#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/EngineSound.h"
#include "game/core/EventManager.h"
#include "game/data/SaveManager.h"
#include "game/race/CarSounds.h"
#include "game/settings/AudioManager.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsAndAudio.h"
#include "tests/game/settings/SettingsFixture.h"

using game::AudioManager;

namespace {

// RMS of a clip's own samples in dBFS: what it sounds like played at unit gain.
float clipDbfs(const engine::audio::AudioClip& clip) {
    double sum = 0;
    for (auto s : clip.samples) sum += (s / 32768.0) * (s / 32768.0);
    return static_cast<float>(10 * std::log10(sum / double(clip.samples.size())));
}

class AudioListenTest : public testsettings::SettingsTest {
  protected:
    AudioManager* am = nullptr;
    void SetUp() override {
        SettingsTest::SetUp();
        if (!haveDevice) GTEST_SKIP() << "this OpenAL has no loopback device";
        loadScene("MainMenu", [](engine::Scene&) {});
        game::installSettingsAndAudio();
        am = AudioManager::instance;
        ASSERT_TRUE(am);
    }
    // A mono source in the middle reaches each side at -3.01 dB (OpenAL Soft's equal-power pan).
    static constexpr float Pan = -3.01f;
};

TEST_F(AudioListenTest, MenuMusicPlaysAtTheSetVolumeAndFollowsTheSlider) {
    listen(1.5f);  // the start's fade-out of nothing, then the menu music
    ASSERT_EQ(am->musicAudioSource->clip, am->menuMusic);
    const float expected = clipDbfs(*am->menuMusic) + game::SaveManager::GetMusicVolume() + Pan;
    const float firstRun = dbfs(listen(am->menuMusic->length()));
    std::printf("menu music at %.1f dB: %.2f dBFS (expected %.2f)\n", game::SaveManager::GetMusicVolume(),
                firstRun, expected);
    EXPECT_NEAR(game::SaveManager::GetMusicVolume(), -2.0f, 1e-6);
    EXPECT_NEAR(firstRun, expected, 2.0f);  // the pan law and the mix leave about a dB

    // the panel's slider at 0.5 is -6.02 dB, heard at once; at 0 the music is gone
    game::GameSettings panel;
    panel.SetMusicVolume(1.0f);
    const float full = dbfs(listen(2.0f));
    panel.SetMusicVolume(0.5f);
    const float half = dbfs(listen(2.0f));
    panel.SetMusicVolume(0.0f);
    listen(0.1f);
    const float none = dbfs(listen(0.5f));
    std::printf("slider 1: %.2f dBFS, 0.5: %.2f dBFS, 0: %.2f dBFS\n", full, half, none);
    EXPECT_NEAR(full - firstRun, 2.0f, 0.5f);
    EXPECT_NEAR(half - full, -6.02f, 0.5f);
    EXPECT_LT(none, -90.0f);
}

TEST_F(AudioListenTest, MusicFadesOutOnASceneLoadAndARaceTrackStartsWithTheRace) {
    listen(1.5f);
    const float menu = dbfs(listen(0.5f));
    loadScene("Level1", [](engine::Scene&) {});
    const float early = dbfs(listen(0.3f));
    listen(0.5f);
    const float late = dbfs(listen(0.2f));
    const float after = dbfs(listen(0.5f));
    std::printf("menu %.2f, fading %.2f then %.2f, after the fade %.2f dBFS\n", menu, early, late, after);
    EXPECT_LT(early, menu - 1.0f);
    EXPECT_LT(late, early - 6.0f);
    EXPECT_LT(after, -90.0f);  // nothing chosen in a race scene until the race has loaded

    game::EventManager::RaceLoaded();
    const auto& tracks = am->gameMusicClipArray;
    ASSERT_NE(std::find(tracks.begin(), tracks.end(), am->musicAudioSource->clip), tracks.end());
    EXPECT_EQ(am->musicAudioSource->volume, 1.0f);
    const float race = dbfs(listen(2.0f));
    const float expected = clipDbfs(*am->musicAudioSource->clip) - 2.0f + Pan;
    std::printf("race music: %.2f dBFS (expected %.2f)\n", race, expected);
    EXPECT_NEAR(race, expected, 2.0f);
}

TEST_F(AudioListenTest, PauseAndMuteSilenceEverythingUntilResumed) {
    listen(1.5f);
    am->PlayBonusCounter();  // a looping effect on top of the music
    const float playing = dbfs(listen(0.5f));
    am->MuteAllAudio();
    const float muted = dbfs(listen(0.5f));
    am->UnmuteAllAudio();
    const float resumed = dbfs(listen(0.5f));
    // a focus change while paused lets the sound on again
    am->MuteAllAudio();
    am->OnApplicationFocus(true);
    const float focused = dbfs(listen(0.5f));
    std::printf("playing %.2f, paused %.2f, resumed %.2f, after focus %.2f dBFS\n", playing, muted, resumed,
                focused);
    EXPECT_GT(playing, -40.0f);
    EXPECT_LT(muted, -90.0f);
    EXPECT_NEAR(resumed, playing, 1.5f);
    EXPECT_NEAR(focused, playing, 1.5f);
}

TEST_F(AudioListenTest, EnginePitchRisesWithRpmAndTheCarVolumeScalesIt) {
    step(1);  // the manager's start sets the saved volumes
    am->SetMusicVolume(-144);
    am->SetCarVolume(-10);  // headroom: a full-throttle engine at 0 dB peaks past full scale
    auto* car = engine::GameObject::create("Car");
    car->addComponent<engine::audio::AudioListener>();
    auto* engineSound = car->addComponent<engine::audio::EngineSound>();
    engineSound->output = am->audioMasterMixer->findGroup("Car");
    engineSound->throttle = 1;
    struct Heard {
        float rpm;
        float hz;
        float level;
    };
    std::vector<Heard> heard;
    for (float rpm : {1500.0f, 3000.0f, 6000.0f}) {
        engineSound->rpm = rpm;
        listen(0.3f);
        auto s = listen(1.0f);
        heard.push_back({rpm, fundamentalHz(s), dbfs(s)});
        std::printf("engine at %.0f rpm: fundamental %.1f Hz, %.2f dBFS\n", rpm, heard.back().hz,
                    heard.back().level);
    }
    for (std::size_t i = 1; i < heard.size(); ++i)
        EXPECT_NEAR(heard[i].hz / heard[i - 1].hz, 2.0f, 0.1f) << heard[i].rpm;

    am->SetCarVolume(-22);
    const float quieter = dbfs(listen(1.0f));
    EXPECT_NEAR(quieter - heard.back().level, -12.0f, 1.0f);
    EXPECT_GT(heard.back().level, heard.front().level);  // louder with the revs
}

TEST_F(AudioListenTest, TheCarVolumeReachesTheCarsOwnSoundsOnceTheRaceHasItsCars) {
    step(1);
    am->SetMusicVolume(-144);
    am->SetCarVolume(-10);
    auto* car = engine::GameObject::create("Car");
    car->addComponent<engine::audio::AudioListener>();
    auto* sounds = car->addComponent<game::CarSounds>();  // no vehicle: the engine idles
    game::EventManager::AICarsCreated(car, {});
    EXPECT_EQ(sounds->engineSource()->outputAudioMixerGroup, am->audioMasterMixer->findGroup("Car"));
    EXPECT_EQ(sounds->squealSource()->outputAudioMixerGroup, am->audioMasterMixer->findGroup("Car"));
    EXPECT_EQ(sounds->nitroSource()->outputAudioMixerGroup, am->audioMasterMixer->findGroup("nitro"));
    listen(0.5f);
    const float loud = dbfs(listen(1.0f));
    am->SetCarVolume(-22);
    listen(0.1f);
    const float quiet = dbfs(listen(1.0f));
    am->SetEffectVolume(-40);  // the effects' bus does not carry the car
    listen(0.1f);
    const float effectsDown = dbfs(listen(1.0f));
    am->SetCarVolume(-144);
    listen(0.1f);
    const float off = dbfs(listen(0.5f));
    std::printf("idling car at -10 dB: %.2f dBFS, at -22 dB: %.2f, effects down: %.2f, car off: %.2f\n", loud,
                quiet, effectsDown, off);
    EXPECT_GT(loud, -50.0f);
    EXPECT_NEAR(quiet - loud, -12.0f, 1.0f);
    EXPECT_NEAR(effectsDown, quiet, 0.5f);
    EXPECT_LT(off, -90.0f);
}

}  // namespace
