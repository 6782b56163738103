// --selftest: builds a scene, runs 300 frames headless at a fixed step and checks the loop ran.
#include <chrono>
#include <cstdio>

#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

// Each Spinner counts its own engine callbacks, and start() launches a routine that counts
// half-second waits. runSelftest() builds a scene of 100 of them, steps the engine and then
// compares the counters with the frame count. The verdict leaves as one JSON line and as exit code
// 0 or 1, both worked out before Engine::reset().
struct Spinner : engine::Component {
    int updates = 0, fixedSteps = 0, routineTicks = 0;
    bool started_ = false;
    void start() override {
        started_ = true;
        startRoutine(tick());
    }
    void update() override {
        ++updates;
        transform().rotate(engine::vec3(0, 90.0f * engine::Time::deltaTime(), 0));
    }
    void fixedUpdate() override { ++fixedSteps; }
    engine::Routine tick() {
        for (;;) {
            co_await engine::seconds(0.5f);
            ++routineTicks;
        }
    }
};

int runSelftest(const app::CommandLine& cl) {
    const float dt = static_cast<float>(cl.doubleValue("--fixed-dt", 1.0 / 60.0));
    const int frames = 300;
    engine::SceneManager::registerScene("Selftest", [](engine::Scene&) {
        auto* root = engine::GameObject::create("Spinners");
        for (int i = 0; i < 100; ++i) {
            auto* g = engine::GameObject::create("Spinner " + std::to_string(i), &root->transform());
            g->addComponent<Spinner>();
        }
    });
    engine::SceneManager::loadScene("Selftest");
    auto t0 = std::chrono::steady_clock::now();
    // At the default step, 300 frames simulate 300 / 60 = 5 seconds.
    for (int i = 0; i < frames; ++i) engine::Engine::step(dt);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    auto spinners = engine::GameObject::findObjectsOfType<Spinner>();
    // The size is checked first because the loop below would accept an empty list.
    bool ok = spinners.size() == 100;
    // Exactly one update per frame is required. Five seconds hold ten half-second waits, so 9
    // leaves room for one that ends late; a --fixed-dt well below 0.015 simulates too little time
    // to pass.
    for (auto* s : spinners)
        ok = ok && s->updates == frames && s->fixedSteps > 0 && s->routineTicks >= 9 && s->started_;
    std::printf("{\"selftest\":\"%s\",\"frames\":%d,\"objects\":%zu,\"simulated\":%.3f,\"wall\":%.4f}\n",
                ok ? "ok" : "failed", engine::Time::frameCount(), spinners.size(), engine::Time::time(),
                wall);
    engine::Engine::reset();
    return ok ? 0 : 1;
}

app::ModeRegistration reg{
    {"--selftest", "--selftest [--fixed-dt S]  run a scene for 300 frames headless", &runSelftest}};

}  // namespace
