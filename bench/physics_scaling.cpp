// How the cost of one fixed step grows, headless, AI-driven cars:
//   - with track length: five cars on a shipped track and on a generated ~19 km loop (static road
//     colliders should cost nothing per step, so both should cost the same);
//   - with the number of cars: 1, 5, 10, 20, 50 cars on RacePark_1, packed on a start grid and
//     spread out (per car it should stay flat; on the grid touching neighbours add real work).
// "step" is a whole engine step of 0.02 s (AI, vehicles, physics, race objects); "physics" is the
// physics world's share of it. Each figure is the median of several fresh runs.
// Usage: bench_physics_scaling [simulated seconds per run = 20] [runs = 3] [tracks|cars|TRACK|cars=N[@GAP]
// (all)]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/vehicle/AIDriver.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackBuilder.h"

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 0.02f;
const char* const kLongTrack = "BenchLoop_19km";

// A content folder that is the shipped one plus a long generated loop: a wavy ring of ~3 km
// radius with checkpoints every kilometre.
struct BenchContent {
    fs::path dir;
    BenchContent() {
        const fs::path real = fs::absolute(GATERUSH_CONTENT_DIR);
        char tmpl[] = "/tmp/gaterush-bench-XXXXXX";
        if (!mkdtemp(tmpl)) {
            std::perror("bench_physics_scaling: mkdtemp");
            std::exit(1);
        }
        dir = tmpl;
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "tracks")
                fs::create_directory_symlink(e.path(), dir / e.path().filename());
        fs::create_directory(dir / "tracks");
        for (const auto& e : fs::directory_iterator(real / "tracks"))
            fs::create_symlink(e.path(), dir / "tracks" / e.path().filename());
        std::ofstream f(dir / "tracks" / (std::string(kLongTrack) + ".json"));
        f << "{\"name\":\"" << kLongTrack
          << "\",\"width\":14,\"shoulder\":3,\"sampleSpacing\":3,\"centerLine\":[";
        const int points = 60;
        for (int i = 0; i < points; ++i) {
            double a = 2 * M_PI * i / points;
            double r = 3000 + 120 * std::sin(5 * a);
            // start on the +z axis heading away from the origin, like the shipped tracks
            f << (i ? "," : "") << "{\"x\":" << r * std::sin(a) - 3000 << ",\"z\":" << r * std::cos(a) - 3000
              << "}";
        }
        f << "],\"jumps\":[],\"checkpoints\":[";
        for (int k = 0; k < 19; ++k) f << (k ? "," : "") << 500 + 1000 * k;
        f << "],\"gates\":[1000,5000,9000,13000],\"speedTraps\":[3000,11000],"
             "\"grid\":[{\"at\":45},{\"at\":35,\"offset\":-3.5},{\"at\":35,\"offset\":3.5},"
             "{\"at\":22,\"offset\":-3.5},{\"at\":22,\"offset\":3.5}],\"props\":[]}\n";
        engine::Application::setContentPath(dir.string());
    }
    ~BenchContent() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

struct Run {
    double stepUs, physicsUs;
    float trackKm;
    int staticColliders;
};

// `cars` AI cars two abreast, `rowGap` metres a row, the first row on the track's pole position.
Run race(const std::string& track, int cars, float seconds, float rowGap = 9.0f) {
    engine::Engine::reset();
    Run out{};
    engine::SceneManager::registerScene(track, [&](engine::Scene&) {
        auto t = game::content::buildTrack(track);
        out.trackKm = t.geometry.length / 1000;
        const float pole = t.data.grid[0].at;
        for (int i = 0; i < cars; ++i) {
            const auto& s = t.geometry.at(pole - rowGap * (i / 2));
            float offset = cars == 1 ? 0.0f : (i % 2 ? 3.5f : -3.5f);
            engine::vec3 flat = glm::normalize(engine::vec3(s.forward.x, 0, s.forward.z));
            auto* tmpl = game::content::buildCarTemplate(i % 3, game::content::CarRole::AI);
            auto* g = engine::instantiate(*tmpl, s.center + s.right * offset + engine::vec3(0, 0.15f, 0),
                                          engine::math::lookRotation(flat));
            g->getComponent<engine::AIDriver>()->setSeed(100 + i);
        }
    });
    engine::SceneManager::loadScene(track);
    for (auto* c : engine::GameObject::findObjectsOfType<engine::Collider>())
        if (!c->attachedRigidbody()) ++out.staticColliders;

    using clock = std::chrono::steady_clock;
    clock::time_point physicsStart;
    double physicsSeconds = 0;
    engine::Engine::addHook(
        engine::Engine::Phase::PhysicsStep, [&] { physicsStart = clock::now(); }, -1000000);
    engine::Engine::addHook(
        engine::Engine::Phase::PhysicsStep,
        [&] { physicsSeconds += std::chrono::duration<double>(clock::now() - physicsStart).count(); },
        1000000);

    for (int i = 0; i < 50; ++i) engine::Engine::step(kDt);  // off the grid, caches warm
    physicsSeconds = 0;
    const long steps0 = engine::Physics::stepCount();
    const int frames = static_cast<int>(seconds / kDt);
    auto w0 = clock::now();
    for (int i = 0; i < frames; ++i) engine::Engine::step(kDt);
    const double wall = std::chrono::duration<double>(clock::now() - w0).count();
    const long steps = std::max(1L, engine::Physics::stepCount() - steps0);
    out.stepUs = wall * 1e6 / steps;
    out.physicsUs = physicsSeconds * 1e6 / steps;
    engine::Engine::reset();
    return out;
}

Run median(const std::string& track, int cars, float seconds, int runs, float rowGap = 9.0f) {
    std::vector<Run> rs;
    for (int i = 0; i < runs; ++i) rs.push_back(race(track, cars, seconds, rowGap));
    auto mid = [&](auto field) {
        std::vector<double> v;
        for (auto& r : rs) v.push_back(r.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    Run m = rs.front();
    m.stepUs = mid(&Run::stepUs);
    m.physicsUs = mid(&Run::physicsUs);
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    const float seconds = argc > 1 ? std::max(1.0f, std::strtof(argv[1], nullptr)) : 20.0f;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string only = argc > 3 ? argv[3] : "";
    BenchContent content;
    race("RacePark_1", 5, 2.0f);  // warm up the allocator and the content caches

    if (only != "cars") {
        std::printf("step cost by track length: 5 cars, %.0f s simulated, median of %d runs\n", seconds,
                    runs);
        std::printf("  %-16s %8s %16s %10s %12s\n", "track", "km", "static colliders", "us/step",
                    "physics us");
        std::vector<Run> byTrack;
        std::vector<std::string> tracks = {"RacePark_1", kLongTrack};
        if (only != "" && only != "tracks") tracks = {only};  // one track alone, for a profiler
        if (only.rfind("cars=", 0) == 0) tracks.clear();
        for (const auto& track : tracks) {
            Run r = median(track, 5, seconds, runs);
            byTrack.push_back(r);
            std::printf("  %-16s %8.2f %16d %10.1f %12.1f\n", track.c_str(), r.trackKm, r.staticColliders,
                        r.stepUs, r.physicsUs);
        }
        if (byTrack.size() == 2)
            std::printf("  long/short: %.2f (goal: about 1)\n", byTrack[1].stepUs / byTrack[0].stepUs);
    }
    std::vector<int> counts = {1, 5, 10, 20, 50};
    std::vector<float> gaps = {9.0f, 40.0f};
    if (only.rfind("cars=", 0) == 0) {  // one count (and one row gap: cars=N@GAP) alone, for a profiler
        counts = {std::max(1, std::atoi(only.c_str() + 5))};
        if (auto at = only.find('@'); at != std::string::npos)
            gaps = {std::strtof(only.c_str() + at + 1, nullptr)};
    } else if (only != "" && only != "cars") {
        return 0;
    }

    // a start grid, where neighbours touch and every car adds contacts, and a field spread out
    for (float gap : gaps) {
        std::printf(
            "\nstep cost by cars: RacePark_1, two abreast %.0f m a row, %.0f s simulated, median of %d "
            "runs\n",
            gap, seconds, runs);
        std::printf("  %5s %10s %10s %12s %14s\n", "cars", "us/step", "us/car", "physics us",
                    "physics us/car");
        for (int cars : counts) {
            Run r = median("RacePark_1", cars, seconds, runs, gap);
            std::printf("  %5d %10.1f %10.1f %12.1f %14.1f\n", cars, r.stepUs, r.stepUs / cars, r.physicsUs,
                        r.physicsUs / cars);
        }
    }
    return 0;
}
