#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
template <class F>
void forUpdating(const char* what, std::vector<Component*>& list, F&& f) {
    auto& rt = Runtime::get();
    // index loop: components created during the pass join the list but wait for the next frame
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (c->isActiveAndEnabled() && c->started()) rt.call(c, what, [&] { f(c); });
    }
}
}  // namespace

void Engine::step(float unscaledDt) {
    installSubsystems();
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
        forUpdating("fixedUpdate", rt.fixedList, [](Component* c) { c->fixedUpdate(); });
        rt.runHooks(Phase::PhysicsStep);
        rt.runHooks(Phase::AfterPhysicsStep);
        t.inFixedStep = false;
    }

    rt.runPendingStarts();
    forUpdating("update", rt.frameList, [](Component* c) { c->update(); });
    rt.runHooks(Phase::AfterUpdate);
    rt.tickRoutines(false);
    forUpdating("lateUpdate", rt.lateList, [](Component* c) { c->lateUpdate(); });
    rt.tickRoutines(true);
    rt.processDestroys();
    SceneManager::applyPendingLoad();
    SceneManager::advanceAsyncLoads();
    // copies that destroyed themselves while the new scene woke up never reach start()
    rt.processDestroys();
    rt.runHooks(Phase::Render);
    rt.inFrame = false;
}

bool Engine::inFrame() {
    return Runtime::get().inFrame;
}

Engine::HookId Engine::addHook(Phase phase, std::function<void()> fn, int order) {
    auto& rt = Runtime::get();
    HookId id = rt.nextHook++;
    auto& hooks = rt.editHooks();
    hooks.push_back({id, phase, order, std::move(fn)});
    std::stable_sort(hooks.begin(), hooks.end(),
                     [](const Runtime::Hook& a, const Runtime::Hook& b) { return a.order < b.order; });
    return id;
}

void Engine::removeHook(HookId id) {
    std::erase_if(Runtime::get().editHooks(), [id](const Runtime::Hook& h) { return h.id == id; });
}

namespace {
struct SubsystemPart {
    SubsystemId id;
    SubsystemFunctions functions;
    bool installed = false;
};
struct Subsystems {
    std::vector<SubsystemPart> parts;  // sorted by id, stable: definition order within an id
    bool allInstalled = false;
};
Subsystems& subsystems() {
    // defined from other libraries' static initialisers: built on first use, never destroyed
    static Subsystems& s = *new Subsystems;
    return s;
}
}  // namespace

bool Engine::defineSubsystem(SubsystemId id, SubsystemFunctions functions) {
    auto& parts = subsystems().parts;
    auto at = std::upper_bound(parts.begin(), parts.end(), id,
                               [](SubsystemId a, const SubsystemPart& p) { return a < p.id; });
    parts.insert(at, {id, functions, false});
    subsystems().allInstalled = false;
    return true;
}

void Engine::installSubsystems() {
    auto& s = subsystems();
    if (s.allInstalled) return;
    s.allInstalled = true;
    // by index: an install may define another part (it lands after, in its own place)
    for (std::size_t i = 0; i < s.parts.size(); ++i) {
        if (s.parts[i].installed) continue;
        s.parts[i].installed = true;
        if (s.parts[i].functions.install) s.parts[i].functions.install();
    }
}

std::vector<SubsystemId> Engine::installedSubsystems() {
    std::vector<SubsystemId> out;
    for (auto& p : subsystems().parts)
        if (p.installed && (out.empty() || out.back() != p.id)) out.push_back(p.id);
    return out;
}

void Engine::addResetFunction(std::function<void()> fn) {
    Runtime::get().resetFunctions.push_back(std::move(fn));
}

void Engine::shutdown() {
    Runtime::get().runHooks(Phase::Shutdown);
}

void Engine::reset() {
    auto& rt = Runtime::get();
    rt.runHooks(Phase::Shutdown);
    rt.resetAll();
    // the list in reverse: holders registered the old way first (they sit in the Other place)
    for (auto it = rt.resetFunctions.rbegin(); it != rt.resetFunctions.rend(); ++it) (*it)();
    auto& s = subsystems();
    for (auto it = s.parts.rbegin(); it != s.parts.rend(); ++it) {
        if (it->functions.reset) it->functions.reset();
        it->installed = false;
    }
    s.allInstalled = false;
    Time::reset();
    Application::reset();
    Screen::reset();
    installSubsystems();
}

}  // namespace engine
