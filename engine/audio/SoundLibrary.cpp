/*
 * Synthesises named sound clips from short recipes and hands out one shared clip per name. Each
 * recipe mixes notes and filtered noise into a float buffer, scales it if it is too loud and turns
 * it into an AudioClip. A map of shared futures, guarded by a mutex, holds one entry per requested
 * name, so a sound is made once even when several threads ask for it. A request normally makes a
 * missing clip on the calling thread; names prepared beforehand are made on a worker thread, and a
 * request for one of those waits for the worker.
 */
#include "engine/audio/SoundLibrary.h"

#include <cmath>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <random>
#include <thread>

#include "engine/core/Log.h"

namespace engine::audio {

namespace {

constexpr int Rate = 22050;
constexpr float TwoPi = 6.283185307179586f;

// A float buffer that notes are mixed into.
struct Track {
    // Mono samples at Rate. Notes add to what is already there, so sums may pass 1 until clip()
    // scales them.
    std::vector<float> s;
    // The fixed seed gives a new Track the same random sequence each time. Successive noise()
    // calls on one Track carry on through it, so repeated hits differ from each other.
    std::mt19937 rng{99};
    explicit Track(float seconds) : s(static_cast<std::size_t>(seconds * Rate), 0.0f) {}

    // One sample of a waveform at phase ph, counted in cycles: only the fraction matters, so 3.25
    // reads as 0.25. Square and saw are scaled down to 0.6 and 0.7, while sine and triangle reach
    // 1. Noise has no phase and yields silence here; noise() makes it instead.
    static float wave(AudioClip::Wave w, float ph) {
        ph -= std::floor(ph);
        switch (w) {
            case AudioClip::Wave::Sine:
                return std::sin(TwoPi * ph);
            case AudioClip::Wave::Square:
                return ph < 0.5f ? 0.6f : -0.6f;
            case AudioClip::Wave::Saw:
                return (2 * ph - 1) * 0.7f;
            case AudioClip::Wave::Triangle:
                return 1 - 4 * std::abs(ph - 0.5f);
            case AudioClip::Wave::Noise:
                return 0;
        }
        return 0;
    }
    // A note with a quick attack and an exponential decay; freqEnd glides the pitch.
    void note(float start, float dur, float freq, AudioClip::Wave w, float amp, float decay = 6.0f,
              float freqEnd = -1) {
        // A negative freqEnd means a steady pitch.
        if (freqEnd < 0) freqEnd = freq;
        auto i0 = static_cast<std::size_t>(start * Rate);
        auto n = static_cast<std::size_t>(dur * Rate);
        float ph = 0;
        // A note running past the end of the track is cut off there, so recipes need not match
        // lengths to the sample.
        for (std::size_t i = 0; i < n && i0 + i < s.size(); ++i) {
            float t = static_cast<float>(i) / Rate;
            float f = freq + (freqEnd - freq) * (t / dur);
            // The phase is summed step by step rather than computed as f * t, so a gliding
            // frequency bends the wave without jumps in it.
            ph += f / Rate;
            // Three factors: a 5 ms rise from zero, the decay, and a 10 ms fade to the end. The
            // rise and the fade keep a note from clicking at its edges. Decay is per second: at
            // 60, the level after 0.05 s is exp(-3), about 5%.
            float env = std::min(1.0f, t / 0.005f) * std::exp(-decay * t) * std::min(1.0f, (dur - t) / 0.01f);
            s[i0 + i] += wave(w, ph) * amp * env;
        }
    }
    // Noise through a one-pole low-pass whose cut-off moves from c0 to c1 (0..1), swelling in the middle.
    void noise(float start, float dur, float amp, float c0, float c1, bool swell) {
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        auto i0 = static_cast<std::size_t>(start * Rate);
        auto n = static_cast<std::size_t>(dur * Rate);
        float y = 0;
        for (std::size_t i = 0; i < n && i0 + i < s.size(); ++i) {
            // Here t runs from 0 to 1 over the burst, whereas note() uses seconds. The envelope
            // below therefore stretches with dur: without swell, any burst ends near exp(-8) of
            // its starting level.
            float t = static_cast<float>(i) / n;
            float c = c0 + (c1 - c0) * t;
            // The low-pass step: y moves the fraction c towards a new random value. At c = 1 the
            // noise passes unfiltered; at 0.05 only slow changes survive, which sounds dull and
            // also quieter.
            y += c * (u(rng) - y);
            float env = swell ? std::sin(3.14159265f * t) : std::exp(-8.0f * t);
            s[i0 + i] += y * amp * env;
        }
    }
    // Turns the mix into a clip. One factor scales the whole buffer, which keeps the balance
    // between notes: a peak of 1.8 halves everything. Mixes peaking at 0.9 or less keep their
    // level, so a recipe's amplitudes still decide how loud it is.
    std::shared_ptr<AudioClip> clip(const std::string& name) {
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        if (peak > 0.9f)
            for (float& v : s) v *= 0.9f / peak;
        return AudioClip::fromFloats(name, Rate, s);
    }
};

using W = AudioClip::Wave;

// Frequency of a MIDI note number in equal temperament: 69 is 440 Hz and 12 more doubles it, so 57
// gives 220 Hz and 81 gives 880 Hz.
float midi(int n) {
    return 440.0f * std::pow(2.0f, (n - 69) / 12.0f);
}

// Four bars a chord each, bass, chord pad, arpeggio and drums; loops seamlessly.
std::shared_ptr<AudioClip> music(const std::string& name, int root, float bpm, const int (&prog)[4],
                                 int seed) {
    const float beat = 60.0f / bpm;
    const float bar = 4 * beat;
    // Eight bars, so the four chords of prog run twice. At 100 bpm a beat is 0.6 s, a bar 2.4 s
    // and the track 19.2 s.
    Track t(bar * 8);
    // Separate from the track's own generator: this one only varies the arpeggio, and a given seed
    // always yields the same tune.
    std::mt19937 rng(seed);
    for (int b = 0; b < 8; ++b) {
        int chord = root + prog[b % 4];
        // Offsets 2, 4 and 9 above the root take a minor third, as those degrees do in a major
        // key; other offsets are major. With root 57, offset 9 gives chord 66 and the notes 66, 69
        // and 73.
        bool minor = prog[b % 4] == 9 || prog[b % 4] == 2 || prog[b % 4] == 4;
        int third = minor ? 3 : 4;
        float t0 = b * bar;
        // Bass: eight half-beat notes on the chord's root, two octaves down.
        for (int k = 0; k < 8; ++k) t.note(t0 + k * beat / 2, beat / 2, midi(chord - 24), W::Saw, 0.25f, 5);
        for (int iv : {0, third, 7}) t.note(t0, bar, midi(chord + iv), W::Triangle, 0.07f, 0.6f);
        int arp[4] = {0, third, 7, 12};
        for (int k = 0; k < 16; ++k) {
            // Steps through the chord in order, but a random 0 or 1 may push a step on to the next
            // note. At k = 3 a push wraps round to the root.
            int step = (k + static_cast<int>(rng() % 2)) % 4;
            t.note(t0 + k * beat / 4, beat / 4, midi(chord + 12 + arp[step]), W::Square, 0.06f, 10);
        }
        for (int k = 0; k < 4; ++k) {
            t.note(t0 + k * beat, 0.25f, 110, W::Sine, 0.5f, 14, 40);            // kick
            t.noise(t0 + k * beat + beat / 2, 0.06f, 0.12f, 0.9f, 0.9f, false);  // hat
        }
    }
    return t.clip(name);
}

// Maps each name to the function that makes its clip. Building the table runs no recipe, and it is
// built once, on first use, then only read.
const std::map<std::string, std::function<std::shared_ptr<AudioClip>()>>& recipes() {
    static const std::map<std::string, std::function<std::shared_ptr<AudioClip>()>> r = {
        {"click",
         [] {
             Track t(0.06f);
             t.note(0, 0.06f, 1800, W::Sine, 0.6f, 60);
             return t.clip("click");
         }},
        {"tuneItem",
         [] {
             Track t(0.12f);
             t.note(0, 0.12f, 1200, W::Triangle, 0.5f, 25, 1600);
             return t.clip("tuneItem");
         }},
        {"gate",
         [] {
             Track t(0.45f);
             t.note(0, 0.2f, 880, W::Sine, 0.5f, 8);
             t.note(0.1f, 0.35f, 1320, W::Sine, 0.5f, 6);
             return t.clip("gate");
         }},
        {"star1",
         [] {
             Track t(0.7f);
             t.note(0, 0.7f, 660, W::Sine, 0.5f, 5);
             t.note(0, 0.7f, 1320, W::Sine, 0.15f, 7);
             return t.clip("star1");
         }},
        {"star2",
         [] {
             Track t(0.7f);
             t.note(0, 0.7f, 830, W::Sine, 0.5f, 5);
             t.note(0, 0.7f, 1660, W::Sine, 0.15f, 7);
             return t.clip("star2");
         }},
        {"star3",
         [] {
             Track t(0.9f);
             t.note(0, 0.9f, 990, W::Sine, 0.5f, 4);
             t.note(0, 0.9f, 1980, W::Sine, 0.15f, 6);
             return t.clip("star3");
         }},
        {"whoosh",
         [] {
             Track t(0.7f);
             t.noise(0, 0.7f, 0.8f, 0.05f, 0.5f, true);
             return t.clip("whoosh");
         }},
        {"swoosh",
         [] {
             Track t(0.4f);
             t.noise(0, 0.4f, 0.8f, 0.4f, 0.08f, true);
             return t.clip("swoosh");
         }},
        {"levelUp",
         [] {
             Track t(0.8f);
             int notes[4] = {72, 76, 79, 84};
             // The last note is longer than the others: it starts at 0.36 s and lasts 0.44 s,
             // which ends it exactly at the track's 0.8 s.
             for (int i = 0; i < 4; ++i)
                 t.note(i * 0.12f, i == 3 ? 0.44f : 0.14f, midi(notes[i]), W::Square, 0.35f, 4);
             return t.clip("levelUp");
         }},
        {"buy",
         [] {
             Track t(0.35f);
             t.note(0, 0.08f, 988, W::Square, 0.4f, 10);
             t.note(0.08f, 0.27f, 1319, W::Square, 0.4f, 8);
             return t.clip("buy");
         }},
        {"unlock",
         [] {
             Track t(0.9f);
             for (int i = 0; i < 6; ++i) t.note(i * 0.08f, 0.4f, midi(67 + i * 3), W::Triangle, 0.35f, 6);
             t.noise(0.3f, 0.6f, 0.15f, 0.9f, 0.9f, true);
             return t.clip("unlock");
         }},
        {"newUnlock",
         [] {
             Track t(0.6f);
             for (int i = 0; i < 4; ++i) t.note(i * 0.06f, 0.3f, midi(84 + i * 4), W::Sine, 0.35f, 8);
             return t.clip("newUnlock");
         }},
        {"paint",
         [] {
             Track t(0.6f);
             t.noise(0, 0.6f, 0.6f, 0.7f, 0.9f, true);
             return t.clip("paint");
         }},
        {"decal",
         [] {
             Track t(0.2f);
             t.note(0, 0.2f, 180, W::Sine, 0.7f, 20, 90);
             t.noise(0, 0.05f, 0.3f, 0.6f, 0.6f, false);
             return t.clip("decal");
         }},
        {"wheelChange",
         [] {
             Track t(0.5f);
             for (int i = 0; i < 6; ++i) t.noise(i * 0.07f, 0.04f, 0.7f, 0.8f, 0.8f, false);
             return t.clip("wheelChange");
         }},
        {"raceStart01",
         [] {
             Track t(0.3f);
             t.note(0, 0.3f, 440, W::Square, 0.45f, 2);
             return t.clip("raceStart01");
         }},
        {"raceStart02",
         [] {
             Track t(0.7f);
             t.note(0, 0.7f, 880, W::Square, 0.45f, 1.5f);
             return t.clip("raceStart02");
         }},
        {"digitalLoading",
         [] {
             Track t(1.0f);
             // Ten blips cycling through 1000, 1200 and 1400 Hz.
             for (int i = 0; i < 10; ++i)
                 t.note(i * 0.1f, 0.05f, 1000.0f + 200 * (i % 3), W::Square, 0.25f, 30);
             return t.clip("digitalLoading");
         }},
        {"bonusCounter",
         [] {
             Track t(0.4f);
             for (int i = 0; i < 8; ++i) t.note(i * 0.05f, 0.03f, 2000, W::Sine, 0.35f, 60);
             return t.clip("bonusCounter");
         }},
        {"charge",
         [] {
             Track t(1.0f);
             t.note(0, 1.0f, 200, W::Saw, 0.4f, 0.5f, 1200);
             return t.clip("charge");
         }},
        // car sounds: a tyre squeal and a nitro hiss that loop, and a crash
        {"tyreSqueal",
         [] {
             Track t(1.0f);
             // a screech wavering around 1.1 kHz over hissing noise; whole cycles loop cleanly
             float ph = 0;
             for (std::size_t i = 0; i < t.s.size(); ++i) {
                 float time = static_cast<float>(i) / Rate;
                 // The 6 Hz wobble completes whole periods in the one-second track and averages
                 // out, leaving 1100 full cycles. The saw thus ends at the phase it began with.
                 ph += (1100.0f + 90.0f * std::sin(TwoPi * 6.0f * time)) / Rate;
                 t.s[i] += 0.35f * Track::wave(W::Saw, ph) * (0.8f + 0.2f * std::sin(TwoPi * 3.0f * time));
             }
             std::uniform_real_distribution<float> u(-1.0f, 1.0f);
             float y = 0;
             // The assignment inside the sum updates the low-pass state y and adds its new value
             // in one go.
             for (float& v : t.s) v += 0.3f * (y += 0.6f * (u(t.rng) - y));
             return t.clip("tyreSqueal");
         }},
        {"crash",
         [] {
             Track t(0.8f);
             t.note(0, 0.35f, 90, W::Sine, 0.9f, 9, 40);  // the thump
             t.noise(0, 0.5f, 0.9f, 0.9f, 0.2f, false);   // crunch
             for (int i = 0; i < 5; ++i)
                 t.note(0.05f + i * 0.07f, 0.2f, 2400.0f + 700 * i, W::Triangle, 0.12f, 18);  // bits
             return t.clip("crash");
         }},
        {"nitro",
         [] {
             Track t(1.0f);
             std::uniform_real_distribution<float> u(-1.0f, 1.0f);
             float lo = 0, hi = 0;
             for (std::size_t i = 0; i < t.s.size(); ++i) {
                 float n = u(t.rng);
                 // Two low-passes share the same noise: lo follows slowly and keeps the rumble, hi
                 // follows quickly and keeps most of the hiss. The slow one loses far more level,
                 // hence its larger gain below.
                 lo += 0.02f * (n - lo);
                 hi += 0.5f * (n - hi);
                 t.s[i] += 2.5f * lo + 0.3f * hi;  // a rush of gas over a low roar
             }
             return t.clip("nitro");
         }},
        {"menuMusic",
         [] {
             return music("menuMusic", 57, 100, {0, 7, 9, 5}, 1);
         }},
        {"raceMusic1",
         [] {
             return music("raceMusic1", 52, 140, {0, 5, 7, 5}, 2);
         }},
        {"raceMusic2",
         [] {
             return music("raceMusic2", 55, 150, {9, 5, 0, 7}, 3);
         }},
        {"raceMusic3",
         [] {
             return music("raceMusic3", 50, 132, {0, 10, 5, 7}, 4);
         }},
    };
    return r;
}

}  // namespace

namespace {
// made once; clips live for the run (they are small, music about 0.7 MB each)
struct Made {
    // Guards the map only; clips are synthesised without holding it.
    std::mutex lock;
    // A future goes in before its clip exists, so later callers find it and wait instead of making
    // a second one. Entries are not removed.
    std::map<std::string, std::shared_future<std::shared_ptr<AudioClip>>> clips;
};
Made& made() {
    // Never deleted, so the map and its clips remain usable during static teardown.
    static auto& m = *new Made;
    return m;
}
}  // namespace

std::shared_ptr<AudioClip> SoundLibrary::get(const std::string& name) {
    auto& m = made();
    std::shared_future<std::shared_ptr<AudioClip>> clip;
    {
        std::lock_guard<std::mutex> hold(m.lock);
        if (auto it = m.clips.find(name); it != m.clips.end()) {
            clip = it->second;
        } else {
            auto r = recipes().find(name);
            if (r == recipes().end()) {
                // Unknown names are not stored, so each request for one warns again.
                Log::warning("audio: no sound named '" + name + "'");
                return nullptr;
            }
            // Deferred work starts no thread: the recipe waits until someone calls get() on the
            // future, and the result is then kept for later callers.
            clip = std::async(std::launch::deferred, r->second).share();
            m.clips[name] = clip;
        }
    }
    // Outside the lock, so a long synthesis or a wait for the worker does not block requests for
    // other sounds. If the recipe threw, the exception comes out here.
    return clip.get();  // a deferred one is made here, on the first caller's thread
}

void SoundLibrary::prepare(const std::vector<std::string>& names) {
    auto& m = made();
    std::vector<std::function<std::shared_ptr<AudioClip>()>> todo;
    std::vector<std::promise<std::shared_ptr<AudioClip>>> promises;
    {
        std::lock_guard<std::mutex> hold(m.lock);
        for (auto& n : names) {
            auto r = recipes().find(n);
            // Skips names already made or under way. A name repeated in the list is caught too,
            // because its first occurrence has just entered the map.
            if (r == recipes().end() || m.clips.count(n)) continue;
            promises.emplace_back();
            m.clips[n] = promises.back().get_future().share();
            todo.push_back(r->second);
        }
    }
    if (todo.empty()) return;
    // one worker for all: the recipes are plain arithmetic on their own buffers
    std::thread([todo = std::move(todo), promises = std::move(promises)]() mutable {
        for (std::size_t i = 0; i < todo.size(); ++i) {
            try {
                // Fulfilled one by one, so a waiting get() returns as soon as its own clip is
                // done, not after the whole list.
                promises[i].set_value(todo[i]());
            } catch (...) {
                // Hands the failure to whoever calls get() for this sound; an exception leaving
                // the thread function would end the program.
                promises[i].set_exception(std::current_exception());
            }
        }
    }).detach();
}

// Known names in alphabetical order, the map's own; no clip is made for this.
std::vector<std::string> SoundLibrary::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : recipes()) out.push_back(k);
    return out;
}

}  // namespace engine::audio
