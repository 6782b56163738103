// Cost of one engine frame with 1,000 components whose update is empty.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

// Each component sits on its own object, so the timed step covers walking the objects and calling
// an empty virtual update.
struct Empty : engine::Component {
    void update() override {}
};

void BM_FrameWith1000Components(benchmark::State& state) {
    engine::Engine::reset();
    const int count = static_cast<int>(state.range(0));
    // count is captured by value because the registered builder is kept by the scene manager.
    engine::SceneManager::registerScene("Bench", [count](engine::Scene&) {
        for (int i = 0; i < count; ++i) engine::GameObject::create("o")->addComponent<Empty>();
    });
    engine::SceneManager::loadScene("Bench");
    // One untimed step keeps first-frame work out of the measurement.
    engine::Engine::step(0.016f);
    for (auto _ : state) engine::Engine::step(0.016f);
    state.SetLabel(std::to_string(count) + " components");
    engine::Engine::reset();
}
BENCHMARK(BM_FrameWith1000Components)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
