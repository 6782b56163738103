/*
 * Checks mixer gains, source playback, device handling, WAV loading, the engine sound and the
 * sound library against the engine's own audio classes. Each test starts on the OpenAL device
 * path, by default with the silent driver, and moves time on with run or step, so positions can be
 * compared with elapsed seconds. Sources get generated tones from makeSource; a source's loudness
 * comes from its own volume multiplied by the gains of its mixer group and that group's parents.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/EngineSound.h"
#include "engine/core/Application.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace engine::audio;

namespace {

class AudioTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        // OpenAL Soft's silent driver: the real device path runs on machines without a sound card
        setenv("ALSOFT_DRIVERS", "null", 0);
        // The driver variable and the device choice are both set before the base SetUp runs. The
        // last argument of setenv is 0, so a driver already chosen in the environment is kept.
        useOpenAlDevice();
        EngineTest::SetUp();
    }
    // Gives a source on a new object of the same name, with a sine clip but not yet playing, so a
    // test can still set loop, volume or group.
    AudioSource* makeSource(const std::string& name, float seconds = 1.0f) {
        auto* s = GameObject::create(name)->addComponent<AudioSource>();
        s->clip = AudioClip::tone(name, AudioClip::Wave::Sine, 440, seconds);
        return s;
    }
};

TEST_F(AudioTest, MixerDecibelParameters) {
    auto mixer = AudioMixer::createGameMixer();
    auto names = mixer->exposedParameters();
    // Compared as a vector, so the order of the names counts too: alphabetical.
    EXPECT_EQ(names, (std::vector<std::string>{"CarVolume", "EffectVolume", "MusicVolume"}));
    ASSERT_TRUE(mixer->findGroup("nitro"));
    EXPECT_EQ(mixer->findGroup("nitro")->parent, mixer->findGroup("Car"));

    // Gain is 10^(dB/20): -6.0206 gives 0.5 and -20 gives 0.1. Stored values are held within -80
    // to 20, so 30 becomes 20 with a gain of 10, and -144 becomes -80, which is expected as
    // silence.
    struct Case {
        float set, stored, gain;
    } cases[] = {
        {0, 0, 1}, {-6.0206f, -6.0206f, 0.5f}, {-20, -20, 0.1f}, {-144, -80, 0}, {-80, -80, 0}, {30, 20, 10},
    };
    auto music = mixer->findGroup("Music");
    for (auto& c : cases) {
        ASSERT_TRUE(mixer->setFloat("MusicVolume", c.set));
        float db = 1;
        ASSERT_TRUE(mixer->getFloat("MusicVolume", db));
        EXPECT_NEAR(db, c.stored, 1e-4) << c.set;
        EXPECT_NEAR(music->gain(), c.gain, 1e-4) << c.set;
    }
    // unknown names change nothing
    EXPECT_FALSE(mixer->setFloat("Volume", -10));
    // Starts from 5 so that the check below shows a failed getFloat leaves its output argument
    // alone.
    float db = 5;
    EXPECT_FALSE(mixer->getFloat("Volume", db));
    EXPECT_EQ(db, 5);
    EXPECT_TRUE(logged("no exposed parameter 'Volume'"));

    // groups multiply down the tree into each source's gain
    mixer->setFloat("MusicVolume", 0);
    mixer->setFloat("CarVolume", -6.0206f);
    mixer->findGroup("nitro")->volumeDb = -6.0206f;
    auto* src = makeSource("nitro");
    src->outputAudioMixerGroup = mixer->findGroup("nitro");
    src->volume = 0.8f;
    // 0.8 from the source, 0.5 from nitro and 0.5 from its parent Car: 0.2 in all.
    EXPECT_NEAR(src->effectiveGain(), 0.8f * 0.25f, 1e-4);
    // The mute sits at the root, yet it must silence a source that plays through nitro and Car.
    mixer->master()->mute = true;
    EXPECT_EQ(src->effectiveGain(), 0);
}

TEST_F(AudioTest, SourcesPlayStopPauseAndLoopOnTheirClock) {
    auto* once = makeSource("once", 0.5f);
    auto* looped = makeSource("looped", 0.5f);
    looped->loop = true;
    once->play();
    looped->play();
    EXPECT_TRUE(once->isPlaying());
    run(0.3f);
    EXPECT_NEAR(once->time(), 0.3f, 0.03f);
    once->pause();
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(once->isPaused());
    // Longer than the 0.2 s left in the clip: a clock that ran on during the pause would have
    // reached the end.
    run(0.5f);
    EXPECT_NEAR(once->time(), 0.3f, 0.03f);
    once->unPause();
    run(0.3f);
    EXPECT_FALSE(once->isPlaying());  // came to its end
    EXPECT_TRUE(looped->isPlaying());
    // 1.1 s have passed for the looped source, so its 0.5 s clip has wrapped twice and its time
    // stays inside the clip.
    EXPECT_LT(looped->time(), 0.5f);
    looped->stop();
    EXPECT_FALSE(looped->isPlaying());
    // Unlike pause, stop rewinds to the beginning.
    EXPECT_EQ(looped->time(), 0);

    // nothing to play, or a disabled source: stays silent
    auto* empty = GameObject::create("empty")->addComponent<AudioSource>();
    empty->play();
    EXPECT_FALSE(empty->isPlaying());
    auto* off = makeSource("off");
    off->setEnabled(false);
    off->play();
    EXPECT_FALSE(off->isPlaying());
    // playOnAwake starts when enabled; disabling stops it
    auto* auto_ = GameObject::create("auto");
    // The object is inactive while the source is added, so the clip and playOnAwake are in place
    // before it is first enabled.
    auto_->setActive(false);
    auto* a = auto_->addComponent<AudioSource>();
    a->clip = AudioClip::tone("a", AudioClip::Wave::Square, 220, 1);
    a->playOnAwake = true;
    auto_->setActive(true);
    EXPECT_TRUE(a->isPlaying());
    auto_->setActive(false);
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AudioTest, ListenerPauseHoldsSourcesThatDoNotIgnoreIt) {
    // Five seconds is longer than the whole test, so neither source can end by itself and confuse
    // the checks.
    auto* music = makeSource("music", 5);
    auto* ui = makeSource("ui", 5);
    ui->ignoreListenerPause = true;
    music->play();
    ui->play();
    AudioListener::setPause(true);
    run(1.0f);
    EXPECT_TRUE(music->isPlaying());  // still "playing", but held
    EXPECT_FALSE(music->audible());
    EXPECT_LT(music->time(), 0.05f);
    EXPECT_NEAR(ui->time(), 1.0f, 0.05f);
    AudioListener::setPause(false);
    run(0.5f);
    // Music goes on from where it was held, near 0, so half a second later it is at 0.5 s and not
    // at 1.5 s.
    EXPECT_NEAR(music->time(), 0.5f, 0.05f);
    EXPECT_TRUE(music->audible());
    // the game's pause (time scale) does not stop sound: it runs on real time
    Time::setTimeScale(0.00001f);
    run(0.5f);
    EXPECT_NEAR(music->time(), 1.0f, 0.05f);
}

TEST_F(AudioTest, UnloadingAClipStopsItsSourcesAndItPlaysAgainLater) {
    auto* s = makeSource("menu", 3);
    s->play();
    step(5);
    // Unloading stops sources that use the clip; the later play() loads the data again by itself,
    // without a separate call.
    s->clip->unloadAudioData();
    EXPECT_FALSE(s->clip->loaded());
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_TRUE(s->clip->loaded());
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, RealDeviceAndSilentFallbackBehaveTheSame) {
    for (bool allowDevice : {true, false}) {
        // The device is closed before the permission changes, so that openDevice has to decide
        // afresh in each round.
        AudioSystem::closeDevice();
        AudioSystem::setDeviceAllowed(allowDevice);
        bool open = AudioSystem::openDevice();
        const char* drivers = std::getenv("ALSOFT_DRIVERS");
        // Success is demanded just for the null driver, as another driver set in the environment
        // may find no sound card.
        if (allowDevice && drivers && std::string(drivers) == "null") {
            EXPECT_TRUE(open);
        }
        if (!allowDevice) {
            EXPECT_FALSE(open);
        }
        auto* s = makeSource(allowDevice ? "dev" : "silent", 0.2f);
        s->spatialBlend = 1;
        s->play();
        // The 0.2 s clip must be playing at 0.1 s and finished at 0.3 s, whether or not a device
        // is open.
        run(0.1f);
        EXPECT_TRUE(s->isPlaying());
        run(0.2f);
        EXPECT_FALSE(s->isPlaying());
        // The source goes away before the next round closes the device.
        destroy(&s->gameObject());
        step();
    }
    // headless runs never open a device
    AudioSystem::closeDevice();
    // Allowed again first, so that headless mode is what makes openDevice refuse. The flag is
    // reset afterwards for the tests that follow.
    AudioSystem::setDeviceAllowed(true);
    Application::setHeadless(true);
    EXPECT_FALSE(AudioSystem::openDevice());
    Application::setHeadless(false);
}

TEST_F(AudioTest, WavFilesLoadOrSayWhyNot) {
    std::string path = ::testing::TempDir() + "gaterush_test.wav";
    {
        // The inner scope closes the stream, so the whole file is on disk before loadWav reads it.
        std::ofstream f(path, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
        f.write("RIFF", 4);
        // The RIFF size counts what follows it: 36 bytes of headers and 8 of samples.
        u32(36 + 8);
        f.write("WAVEfmt ", 8);
        u32(16);
        // Format 1 is PCM, then one channel at 8000 Hz. The byte rate is 8000 * 2 = 16000, with 2
        // bytes per frame and 16 bits per sample.
        u16(1);
        u16(1);
        u32(8000);
        u32(16000);
        u16(2);
        u16(16);
        f.write("data", 4);
        u32(8);
        for (std::int16_t v : {0, 1000, -1000, 32767}) u16(static_cast<std::uint16_t>(v));
    }
    std::string err;
    auto clip = AudioClip::loadWav(path, err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->sampleRate, 8000);
    EXPECT_EQ(clip->samples, (std::vector<std::int16_t>{0, 1000, -1000, 32767}));
    EXPECT_NEAR(clip->length(), 4.0f / 8000, 1e-7);
    std::remove(path.c_str());
    // With the file removed, the load returns an empty pointer and puts the reason in err.
    EXPECT_FALSE(AudioClip::loadWav(path, err));
    EXPECT_NE(err.find("cannot open"), std::string::npos);
}

TEST_F(AudioTest, EngineSoundFollowsRpmAndThrottle) {
    float exact = 0;
    // `exact` returns the rpm that the clip really holds, which may differ a little from the 2000
    // asked for.
    auto clip = EngineSound::synthesise(2000, 4, exact, 22050);
    EXPECT_NEAR(exact, 2000, 20);
    // the loop holds whole firing cycles: its ends meet
    float period = 22050 / (exact / 60 * 2);
    EXPECT_NEAR(std::fmod(clip->frames(), period), 0, 1e-2);
    EXPECT_LT(std::abs(clip->samples.front() - clip->samples.back()), 3000);

    auto mixer = AudioMixer::createGameMixer();
    auto* car = GameObject::create("Car");
    auto* engineSound = car->addComponent<EngineSound>();
    engineSound->output = mixer->findGroup("Car");
    // One frame lets the component set up its source, which is read just below.
    step();
    AudioSource* src = engineSound->source();
    ASSERT_TRUE(src);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_TRUE(src->loop);
    EXPECT_EQ(src->outputAudioMixerGroup, mixer->findGroup("Car"));
    engineSound->rpm = 800;
    engineSound->throttle = 0;
    step();
    float idlePitch = src->pitch, idleVol = src->volume;
    // Pitch is the wanted rpm divided by the clip's own, so going from 800 to 6000 rpm raises it
    // 7.5 times.
    EXPECT_NEAR(idlePitch, 800 / engineSound->clipRpm(), 1e-4);
    engineSound->rpm = 6000;
    engineSound->throttle = 1;
    step();
    EXPECT_NEAR(src->pitch / idlePitch, 6000.0f / 800, 1e-3);
    EXPECT_GT(src->volume, idleVol);
    run(2.0f);
    EXPECT_TRUE(src->isPlaying());
}

}  // namespace

#include "engine/audio/SoundLibrary.h"

namespace {

TEST_F(AudioTest, SoundLibraryMakesEverySoundOnce) {
    for (const std::string& name : SoundLibrary::names()) {
        auto clip = SoundLibrary::get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.03f) << name;
        // The peak is the largest sample size of either sign; 3000 is about 9% of the 16-bit
        // range.
        int peak = 0;
        for (auto s : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 3000) << name << " is (nearly) silent";
        // Compares pointers: a second get returns the same clip rather than an equal copy.
        EXPECT_EQ(SoundLibrary::get(name), clip);
    }
    EXPECT_GE(SoundLibrary::get("menuMusic")->length(), 8.0f);
    EXPECT_FALSE(SoundLibrary::get("nope"));
    EXPECT_TRUE(logged("no sound named 'nope'"));
}

TEST_F(AudioTest, PreparedSoundsComeFromTheWorkerOnceAndUnknownNamesAreLeftToGet) {
    SoundLibrary::prepare({"raceMusic2", "click", "nope"});
    auto music = SoundLibrary::get("raceMusic2");  // waits for the worker when it is not done
    ASSERT_TRUE(music);
    EXPECT_GE(music->length(), 8.0f);
    SoundLibrary::prepare({"raceMusic2"});  // made already: the same clip stays
    EXPECT_EQ(SoundLibrary::get("raceMusic2"), music);
    EXPECT_TRUE(SoundLibrary::get("click"));
    // This has to be checked before get("nope"), which logs that very line itself.
    EXPECT_FALSE(logged("no sound named 'nope'"));  // prepare says nothing about it
    EXPECT_FALSE(SoundLibrary::get("nope"));
    EXPECT_TRUE(logged("no sound named 'nope'"));
}

}  // namespace
