#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class F>
void forUpdating(const char* what, F&& f) {
    auto& list = Runtime::get().updateList;
    // index loop: components created during the pass join the list but wait for the next frame
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->isActiveAndEnabled() && c->started()) Runtime::get().call(c, what, [&] { f(c); });
    }
}
}  // namespace

void Engine::step(float unscaledDt) {
    auto& rt = Runtime::get();
    auto& t = Time::state();
    rt.inFrame = true;
    t.frameCount++;
    t.unscaledDeltaTime = unscaledDt;
    t.unscaledTime += unscaledDt;
    float dt = std::min(unscaledDt, t.maximumDeltaTime);
    t.deltaTime = dt * t.timeScale;
    t.time += t.deltaTime;

    rt.runHooks(Phase::Input);
    rt.runPendingStarts();

    // fixed steps catch up with scaled time; the frame clamp above bounds how many run
    while (t.fixedTime + t.fixedDeltaTime <= t.time + 1e-7) {
        t.inFixedStep = true;
        t.fixedTime += t.fixedDeltaTime;
        rt.runHooks(Phase::BeforeFixedStep);
        forUpdating("fixedUpdate", [](Component* c) { c->fixedUpdate(); });
        rt.runHooks(Phase::PhysicsStep);
        rt.runHooks(Phase::AfterPhysicsStep);
        t.inFixedStep = false;
    }

    rt.runPendingStarts();
    forUpdating("update", [](Component* c) { c->update(); });
    rt.runHooks(Phase::AfterUpdate);
    rt.tickRoutines(false);
    forUpdating("lateUpdate", [](Component* c) { c->lateUpdate(); });
    rt.tickRoutines(true);
    rt.processDestroys();
    SceneManager::applyPendingLoad();
    SceneManager::advanceAsyncLoads();
    // copies that destroyed themselves while the new scene woke up never reach start()
    rt.processDestroys();
    rt.runHooks(Phase::Render);
    rt.inFrame = false;
}

bool Engine::inFrame() { return Runtime::get().inFrame; }

Engine::HookId Engine::addHook(Phase phase, std::function<void()> fn, int order) {
    auto& rt = Runtime::get();
    HookId id = rt.nextHook++;
    rt.hooks.push_back({id, phase, order, std::move(fn)});
    std::stable_sort(rt.hooks.begin(), rt.hooks.end(),
                     [](const Runtime::Hook& a, const Runtime::Hook& b) { return a.order < b.order; });
    return id;
}

void Engine::removeHook(HookId id) {
    std::erase_if(Runtime::get().hooks, [id](const Runtime::Hook& h) { return h.id == id; });
}

void Engine::addResetFunction(std::function<void()> fn) { Runtime::get().resetFunctions.push_back(std::move(fn)); }

void Engine::shutdown() {
    Runtime::get().runHooks(Phase::Shutdown);
}

void Engine::reset() {
    auto& rt = Runtime::get();
    rt.runHooks(Phase::Shutdown);
    rt.resetAll();
    for (auto& f : rt.resetFunctions) f();
    Time::reset();
    Application::reset();
    Screen::reset();
}

}  // namespace engine
