// Cost of raising an event to 10 member-function listeners, and of a subscribe/unsubscribe pair
// (each builds a new listener list).
#include <benchmark/benchmark.h>

#include "game/core/EventManager.h"

namespace {

// Three benchmarks drive the static events of EventManager with listeners that live on the stack.
// Each benchmark that subscribes listeners also removes them before it returns, outside the timed
// loop, so that the next one finds the events without them.
struct Listener : engine::Component {
    int hits = 0;
    void HandleCheckPointEntered(engine::GameObject*, int index) { hits += index; }
    void HandleRaceStarted() { ++hits; }
};

void BM_Raise10Listeners(benchmark::State& state) {
    Listener listeners[10];
    for (auto& l : listeners)
        game::EventManager::OnCheckPointEntered.add(&l, &Listener::HandleCheckPointEntered);
    int index = 0;
    for (auto _ : state) {
        // The increment binds before the mask, so the index runs 1 to 7, then 0, and repeats.
        game::EventManager::CheckPointEntered(nullptr, ++index & 7);
        // Makes the compiler treat memory as read here, so the hit counts must be written on each
        // pass.
        benchmark::ClobberMemory();
    }
    for (auto& l : listeners)
        game::EventManager::OnCheckPointEntered.remove(&l, &Listener::HandleCheckPointEntered);
    benchmark::DoNotOptimize(listeners[0].hits);
}
BENCHMARK(BM_Raise10Listeners);

// The floor to compare with: raising an event that has nobody subscribed.
void BM_RaiseNoListeners(benchmark::State& state) {
    for (auto _ : state) game::EventManager::RaceStarted();
}
BENCHMARK(BM_RaiseNoListeners);

void BM_AddRemoveWith10Listeners(benchmark::State& state) {
    Listener listeners[10], extra;
    for (auto& l : listeners) game::EventManager::OnRaceStarted.add(&l, &Listener::HandleRaceStarted);
    for (auto _ : state) {
        // The list goes from 10 to 11 listeners and back, so every pass starts from the same size.
        game::EventManager::OnRaceStarted.add(&extra, &Listener::HandleRaceStarted);
        game::EventManager::OnRaceStarted.remove(&extra, &Listener::HandleRaceStarted);
    }
    for (auto& l : listeners) game::EventManager::OnRaceStarted.remove(&l, &Listener::HandleRaceStarted);
}
BENCHMARK(BM_AddRemoveWith10Listeners);

}  // namespace

BENCHMARK_MAIN();
