#pragma once
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/prefs/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace testsettings {

// A fresh preference store per test, and the game's sound mixed offline: listen() steps frames and
// returns what a listener would hear, as float stereo.
class SettingsTest : public testsupport::EngineTest {
  public:
    static constexpr int Rate = 48000;
    static constexpr float Dt = 0.02f;
    std::string dir;
    bool haveDevice = false;

    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        engine::audio::useOpenAlLoopback(Rate);
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-settings-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
        haveDevice = engine::audio::AudioSystem::openDevice();
    }
    void TearDown() override {
        engine::Prefs::close();
        EngineTest::TearDown();
        engine::audio::AudioSystem::closeDevice();
        std::filesystem::remove_all(dir);
    }

    std::vector<float> listen(float seconds) {
        std::vector<float> out;
        const int perFrame = static_cast<int>(Rate * Dt);
        for (int i = 0; i < static_cast<int>(std::lround(seconds / Dt)); ++i) {
            step(1, Dt);
            std::vector<float> block(static_cast<std::size_t>(perFrame) * 2);
            engine::audio::renderOpenAlLoopback(block.data(), perFrame);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }

    // RMS level of the left channel in dBFS (-200 for digital silence).
    static float dbfs(const std::vector<float>& stereo) {
        double sum = 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < stereo.size(); i += 2, ++n) sum += double(stereo[i]) * stereo[i];
        const double rms = n ? std::sqrt(sum / double(n)) : 0;
        return rms > 1e-10 ? static_cast<float>(20 * std::log10(rms)) : -200.0f;
    }
    // The fundamental in Hz by autocorrelation of the left channel between 25 and 400 Hz: the
    // shortest lag that repeats at least 3/4 as well as the best one (a longer best lag is a multiple).
    static float fundamentalHz(const std::vector<float>& stereo) {
        std::vector<float> x;
        for (std::size_t i = 0; i < stereo.size(); i += 2) x.push_back(stereo[i]);
        const int lo = Rate / 400, hi = Rate / 25;
        const int n = static_cast<int>(x.size()) - hi;
        if (n <= 0) return 0;
        std::vector<double> r(static_cast<std::size_t>(hi + 1), 0.0);
        double best = 0;
        for (int lag = lo; lag <= hi; ++lag) {
            double sum = 0;
            for (int i = 0; i < n; ++i) sum += double(x[i]) * x[i + lag];
            r[lag] = sum;
            best = std::max(best, sum);
        }
        for (int lag = lo + 1; lag < hi; ++lag)
            if (r[lag] >= 0.75 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
                return float(Rate) / lag;
        return 0;
    }
};

}  // namespace testsettings
