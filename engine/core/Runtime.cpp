/*
 * Drives component lifecycle, deferred destruction, routines and scene loading from one shared
 * instance. Components attached during a build are queued and awakened together when it ends;
 * others on active objects awaken at once, join the tick lists and wait for start. Destruction
 * runs the callbacks while objects are still intact, then marks them dead, takes them off the
 * lists and frees them. Cancelled routines are only flagged, and purgeRoutines frees them later.
 * The counters buildDepth and dispatchDepth and the inFrame flag decide when awakes and destroys
 * may run.
 */
#include "engine/core/Runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

Runtime& Runtime::get() {
    static Runtime r;
    return r;
}

Scene& Runtime::active() {
    if (loaded.empty()) loaded.push_back(std::make_unique<Scene>("Untitled", -1));
    return *loaded.front();
}
Scene& Runtime::templateScene() {
    if (!templates) templates = std::make_unique<Scene>("Templates", -1);
    return *templates;
}
Scene& Runtime::persistentScene() {
    if (!persistent) persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *persistent;
}
void Runtime::forEachLoadedScene(const std::function<void(Scene&)>& fn) {
    for (auto& s : loaded) fn(*s);
    if (persistent) fn(*persistent);
}

// ---- lifecycle ----

void Runtime::reportThrow(Component* c, const char* what, const char* message) {
    int status = 0;
    // The demangled name is allocated with malloc, hence the free below; on failure the raw type
    // name is used.
    char* name = abi::__cxa_demangle(typeid(*c).name(), nullptr, nullptr, &status);
    std::string type = status == 0 && name ? name : typeid(*c).name();
    std::free(name);
    Log::error("'" + c->gameObject().name + "' " + type + "::" + what + " threw: " + message);
}

void Runtime::onAttached(Component* c) {
    GameObject& go = c->gameObject();
    if (go.isTemplate()) return;
    // While a build is open awake is postponed, so that it runs once the objects around it exist.
    if (buildDepth > 0) {
        pendingAwake.emplace_back(c);
        return;
    }
    if (go.activeInHierarchy()) doAwake(c);
    // Due destroy requests are handled at once only outside a frame and outside any awake;
    // otherwise an object could be freed while its own callback is on the stack. The component may
    // therefore be gone on return.
    if (!inFrame && dispatchDepth == 0) processDestroys();
}

void Runtime::flushPendingAwake() {
    // awake() may create further objects; they join the end of the queue
    for (std::size_t i = 0; i < pendingAwake.size(); ++i) {
        Component* c = pendingAwake[i].get();
        // An entry may have been destroyed, awakened or deactivated while it waited. One skipped
        // for being inactive is not lost: objectActivated awakens it later.
        if (c && !c->awakened_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) doAwake(c);
    }
    pendingAwake.clear();
    if (!inFrame && dispatchDepth == 0) processDestroys();
}

void Runtime::doAwake(Component* c) {
    // Set before the callback, so that an activation triggered from within awake does not awaken
    // the component again.
    c->awakened_ = true;
    if (!c->updating_) {
        c->updating_ = true;
        // The mask is tested bit by bit: a component with the fixed and late bits joins
        // updateList, fixedList and lateList, but not frameList.
        if (c->ticks_) updateList.push_back(c);
        if (c->ticks_ & Component::TickFixed) fixedList.push_back(c);
        if (c->ticks_ & Component::TickUpdate) frameList.push_back(c);
        if (c->ticks_ & Component::TickLate) lateList.push_back(c);
        pendingStart.push_back(c);
        startsMayRun = true;
    }
    // The destructor lowers the depth on every way out, including an exception.
    struct Depth {
        int& d;
        explicit Depth(int& v) : d(++v) {}
        ~Depth() { --d; }
    } depth(dispatchDepth);
    call(c, "awake", [c] { c->awake(); });
    // Tested only after awake, which may itself have disabled, destroyed or deactivated the
    // component.
    if (c->enabled_ && !c->destroyed_ && c->gameObject().activeInHierarchy()) doEnable(c);
}

void Runtime::doEnable(Component* c) {
    // This flag pairs the callbacks: a repeated enable does nothing, and onDisable runs only after
    // an onEnable.
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    startsMayRun = true;
    call(c, "onEnable", [c] { c->onEnable(); });
}

void Runtime::doDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    call(c, "onDisable", [c] { c->onDisable(); });
}

void Runtime::runPendingStarts() {
    // what waits here after a pass waits for its first onEnable: until one comes (or a new
    // component queues), another pass would find the same list and start nothing
    if (pendingStart.empty() || !startsMayRun) return;
    // Cleared before the pass, so that an onEnable or a new component arriving during start() sets
    // it again for the next call.
    startsMayRun = false;
    std::vector<Component*> batch;
    // Swapping the list out lets start() queue components without disturbing the loop.
    batch.swap(pendingStart);
    std::vector<Component*> keep;
    for (Component* c : batch) {
        if (c->destroyed_) continue;
        if (c->started_) continue;
        if (!c->enabledCalled_) {
            keep.push_back(c);  // starts when first enabled
            continue;
        }
        c->started_ = true;
        call(c, "start", [c] { c->start(); });
    }
    // starts queued by start() itself run next time
    keep.insert(keep.end(), pendingStart.begin(), pendingStart.end());
    pendingStart.swap(keep);
}

void Runtime::objectActivated(GameObject& go) {
    for (auto& up : go.components_) {
        Component* c = up.get();
        if (c->destroyed_) continue;
        // The first activation goes through doAwake, which also enables; later ones need only
        // onEnable.
        if (!c->awakened_) {
            if (buildDepth > 0)
                pendingAwake.emplace_back(c);
            else
                doAwake(c);
        } else if (c->enabled_) {
            doEnable(c);
        }
    }
}

// Routines are cancelled rather than paused, so activating the object again does not bring them
// back.
void Runtime::objectDeactivated(GameObject& go) {
    for (auto& up : go.components_) {
        doDisable(up.get());
        cancelRoutines(up.get());
    }
}

// ---- destruction ----

void Runtime::processDestroys(bool all) {
    if (destroyQueue.empty()) return;
    double now = Time::timeAsDouble();
    std::vector<DestroyRequest> due;
    std::vector<DestroyRequest> later;
    // The small tolerance absorbs rounding in the clock: a request for 1.0 is already due at
    // 0.9999995. With all set, the time is ignored.
    for (auto& r : destroyQueue) (all || r.at <= now + 1e-6 ? due : later).push_back(r);
    // The queue is replaced before any callback runs, so requests made from onDestroy land in the
    // live queue and wait for a later call.
    destroyQueue.swap(later);
    std::vector<GameObject*> objects;
    for (auto& r : due) {
        if (GameObject* g = r.object.get()) {
            // Objects are destroyed after this loop, so a duplicate request still finds a live
            // pointer and must be filtered. A component dies at once, and its second request reads
            // null.
            if (std::find(objects.begin(), objects.end(), g) == objects.end()) objects.push_back(g);
        } else if (Component* c = r.component.get()) {
            destroyComponent(c);
        }
    }
    if (!objects.empty()) destroyObjects(objects);
}

void Runtime::forgetTicking(const std::function<bool(Component*)>& gone) {
    std::erase_if(updateList, gone);
    std::erase_if(fixedList, gone);
    std::erase_if(frameList, gone);
    std::erase_if(lateList, gone);
}

// Callbacks come first, while the component is still attached and weak references to it still
// resolve.
void Runtime::destroyComponent(Component* c) {
    GameObject& go = c->gameObject();
    doDisable(c);
    if (c->awakened_) call(c, "onDestroy", [c] { c->onDestroy(); });
    cancelRoutines(c);
    c->destroyed_ = true;
    c->life_->alive = false;
    go.componentsChanged();
    // The lists hold raw pointers, so they must let go before the erase below frees the component.
    forgetTicking([c](Component* x) { return x == c; });
    std::erase(pendingStart, c);
    std::erase_if(go.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    go.componentsChanged();
}

// Works in passes over the whole set: every onDisable, then every onDestroy, then the dead marks,
// then the freeing. An onDestroy can thus still reach other objects of the set through weak
// references.
void Runtime::destroyObjects(const std::vector<GameObject*>& roots) {
    // whole subtrees; an object listed under another listed one is covered by its ancestor
    std::vector<GameObject*> all;
    // Beyond removing duplicates, this set later tells surviving parents from dying ones and picks
    // the objects to free.
    std::unordered_set<GameObject*> seen;
    for (GameObject* r : roots) {
        r->visit(true, [&](GameObject& g) {
            if (seen.insert(&g).second) all.push_back(&g);
            return true;
        });
    }
    for (GameObject* g : all)
        for (auto& c : g->components_) doDisable(c.get());
    for (GameObject* g : all)
        for (auto& c : g->components_) {
            if (c->awakened_ && !c->destroyed_) call(c.get(), "onDestroy", [&c] { c->onDestroy(); });
            cancelRoutines(c.get());
        }
    std::unordered_set<Component*> dead;
    for (GameObject* g : all) {
        g->destroyed_ = true;
        g->life_->alive = false;
        g->componentsChanged();
        for (auto& c : g->components_) {
            c->destroyed_ = true;
            c->life_->alive = false;
            dead.insert(c.get());
        }
    }
    forgetTicking([&](Component* c) { return dead.count(c) > 0; });
    std::erase_if(pendingStart, [&](Component* c) { return dead.count(c) > 0; });
    // detach the subtree roots from surviving parents, then free everything
    for (GameObject* g : all) {
        Transform* p = g->transform_.parent_;
        // Links inside the set need no detaching, since both ends go; only a parent that survives
        // must drop its child.
        if (p && !seen.count(&p->gameObject())) g->transform_.detach();
    }
    std::unordered_set<Scene*> scenes;
    for (GameObject* g : all) scenes.insert(g->scene_);
    for (Scene* s : scenes) {
        // take ownership out first so destructors never see a half-erased vector
        std::vector<std::unique_ptr<GameObject>> doomed;
        std::vector<std::unique_ptr<GameObject>> keep;
        for (auto& up : s->objects_) (seen.count(up.get()) ? doomed : keep).push_back(std::move(up));
        s->objects_.swap(keep);
        // Objects are freed one after another, so child links are cleared first; a parent freed
        // late would otherwise still refer to a child freed before it.
        for (auto& up : doomed) up->transform_.children_.clear();
        doomed.clear();
    }
}

// Moves the whole subtree, because each object is owned by its scene's list and not by its parent.
void Runtime::moveToScene(GameObject& go, Scene& to) {
    go.visit(true, [&](GameObject& g) {
        Scene* from = g.scene_;
        if (from == &to) return true;
        auto it = std::find_if(from->objects_.begin(), from->objects_.end(),
                               [&](const std::unique_ptr<GameObject>& p) { return p.get() == &g; });
        if (it != from->objects_.end()) {
            // The pointer is moved out first, so the erase removes an empty entry and frees
            // nothing.
            to.objects_.push_back(std::move(*it));
            from->objects_.erase(it);
        }
        g.scene_ = &to;
        return true;
    });
}

// ---- routines ----

RoutineId Runtime::startRoutine(Component* owner, Routine r) {
    if (!r.valid()) return {};
    if (!owner->gameObject().activeInHierarchy() || owner->destroyed_) {
        Log::warning("Routine not started: its object '" + owner->gameObject().name + "' is inactive");
        return {};
    }
    std::uint64_t id = nextRoutineId++;
    Routine::Handle h = r.release();
    // The entry takes over the released handle before the first resume, so code run by the routine
    // can already cancel it.
    routines.push_back({id, owner, h, false});
    h.resume();
    // An error in an awaited child is rethrown in its parent, so one that nobody catches ends up
    // here at the root.
    if (h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            Log::error(std::string("Routine failed: ") + e.what());
        } catch (...) {
            Log::error("Routine failed");
        }
        cancelRoutine(id);
    } else if (h.done()) {
        cancelRoutine(id);
    }
    return RoutineId{id};
}

// Only sets a flag, because the routine may be the one now running, and destroying a coroutine
// that is not suspended is undefined. purgeRoutines frees the frame.
void Runtime::cancelRoutines(Component* owner) {
    for (auto& e : routines)
        if (e.owner == owner) e.cancelled = true;
}
void Runtime::cancelRoutine(std::uint64_t id) {
    for (auto& e : routines)
        if (e.id == id) e.cancelled = true;
}

namespace {
// frame times are floats summed in double: 50 x 0.02f falls just short of 1.0
constexpr double kTimeEpsilon = 1e-6;

bool ready(const Routine::promise_type& p, bool endOfFrame) {
    const int frame = Time::frameCount();
    switch (p.wait) {
        case Routine::Wait::EndOfFrame:
            return endOfFrame;
        case Routine::Wait::NextFrame:
            return !endOfFrame && frame > p.suspendedFrame;
        case Routine::Wait::Seconds:
            // For example, seconds(1) awaited in frame 10 at time 2.0 sets resumeAt to 3.0; it is
            // ready in a frame after 10 once the clock reads about 2.999999.
            return !endOfFrame && frame > p.suspendedFrame &&
                   Time::timeAsDouble() + kTimeEpsilon >= p.resumeAt;
        case Routine::Wait::SecondsRealtime:
            return !endOfFrame && frame > p.suspendedFrame &&
                   Time::state().unscaledTime + kTimeEpsilon >= p.resumeAt;
        case Routine::Wait::Until:
            // The predicate comes last, so it is not called in the frame of suspension or in the
            // end-of-frame pass.
            return !endOfFrame && frame > p.suspendedFrame && p.predicate();
        // A parent waiting on a child is not polled: the child's final suspend resumes it
        // directly.
        default:
            return false;
    }
}
}  // namespace

void Runtime::tickRoutines(bool endOfFrame) {
    // The count is taken up front, so routines started during this pass are appended beyond it and
    // first ticked by the next call.
    const std::size_t n = routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (routines[i].cancelled) continue;
        Routine::Handle root = routines[i].handle;
        // Only the innermost awaited routine holds a wait that can be polled, so the chain is
        // followed down to it.
        Routine::Handle leaf = root;
        while (leaf.promise().child) leaf = leaf.promise().child;
        if (!ready(leaf.promise(), endOfFrame)) continue;
        leaf.resume();
        // `routines` may have grown during resume: index again
        auto& e = routines[i];
        Routine::Handle cur = e.handle;
        // The chain is walked again because the resume may have finished the old leaf or awaited a
        // new child.
        Routine::Handle l = cur;
        while (l.promise().child) l = l.promise().child;
        if (l.promise().error) {
            try {
                std::rethrow_exception(l.promise().error);
            } catch (const std::exception& ex) {
                Log::error(std::string("Routine failed: ") + ex.what());
            } catch (...) {
                Log::error("Routine failed");
            }
            e.cancelled = true;
        }
        if (cur.done()) e.cancelled = true;
    }
    purgeRoutines();
}

void Runtime::purgeRoutines() {
    // Entries leave the list before any frame is destroyed, since that runs the destructors of the
    // coroutine's locals, which may call back into the runtime.
    std::vector<Routine::Handle> doomed;
    std::erase_if(routines, [&](RoutineEntry& e) {
        if (!e.cancelled) return false;
        doomed.push_back(e.handle);
        return true;
    });
    for (auto h : doomed) h.destroy();
}

// ---- loop ----

void Runtime::runHooks(Engine::Phase phase) {
    // Holding this pointer keeps the list alive and unchanged while hooks add or remove others;
    // their edits show from the next run.
    const std::shared_ptr<const std::vector<Hook>> list = hooks;
    for (const Hook& h : *list)
        if (h.phase == phase) h.fn();
}

std::vector<Runtime::Hook>& Runtime::editHooks() {
    // Copies only while a run holds the list. The first edit made from a hook sees a count of 2
    // and clones; a second finds 1 and changes that clone in place.
    if (hooks.use_count() > 1) hooks = std::make_shared<std::vector<Hook>>(*hooks);
    return *hooks;
}

// ---- scene manager ----

const Runtime::Registered* Runtime::findScene(const std::string& name, int& index) const {
    auto it =
        std::find_if(registry.begin(), registry.end(), [&](const Registered& r) { return r.name == name; });
    // An unknown name leaves index as the caller set it.
    if (it == registry.end()) return nullptr;
    index = static_cast<int>(it - registry.begin());
    return &*it;
}

Scene& Runtime::replaceScenes(const std::string& name, int index) {
    abandonStagedLoad();
    // unload every loaded scene; kept objects live in the persistent scene
    std::vector<std::unique_ptr<Scene>> old;
    old.swap(loaded);
    for (auto& s : old) {
        std::vector<GameObject*> roots = s->rootGameObjects();
        if (!roots.empty()) {
            // objects still belong to the old scene while they are destroyed
            destroyObjects(roots);
        }
    }
    old.clear();
    loaded.push_back(std::make_unique<Scene>(name, index));
    return *loaded.front();
}

void Runtime::abandonStagedLoad() {
    // Does nothing once the load has finished, so buildDepth is lowered just once per load.
    // Marking it done makes later advances return at once.
    if (!staged || staged->done_) return;
    // its objects go with the scene; their queued awakes find them destroyed
    --buildDepth;
    staged->done_ = true;
    staged.reset();
}

void Runtime::loadNow(const std::string& name) {
    int index = 0;
    const Registered* reg = findScene(name, index);
    // Checked before anything is unloaded, so an unknown name leaves the current scenes as they
    // are.
    if (!reg) {
        Log::error("Scene '" + name + "' is not registered");
        return;
    }
    // Copied, because reg points into the registry, which callbacks run during the unload could
    // change.
    auto builder = reg->builder;
    Scene& scene = replaceScenes(name, index);
    {
        BuildScope scope;
        if (builder) builder(scene);
        // The queue is checked afresh each turn, so a stage may add further stages. Each is popped
        // before it runs.
        while (!scene.stages_.empty()) {
            auto stage = std::move(scene.stages_.front());
            scene.stages_.pop_front();
            stage();
        }
    }
    purgeRoutines();
    sceneLoaded.raise(scene);
}

// Does one step per call: first the builder, then one stage at a time, then activation.
void Runtime::advanceStagedLoad(const std::shared_ptr<AsyncOperation>& op) {
    if (!op || op->done_) return;
    struct Abandon {  // a builder or stage that throws leaves no half-open build behind
        Runtime& rt;
        bool armed = true;
        ~Abandon() {
            if (armed) rt.abandonStagedLoad();
        }
    } guard{*this};
    auto progress = [&](Scene& s) {
        // With three stages queued, the builder step gives 0.9 * 1/4 = 0.225, and the stages then
        // give 0.45, 0.675 and 0.9. The last tenth is kept for activation.
        const auto total = op->stagesDone_ + s.stages_.size() + 1;
        op->progress_ = 0.9f * static_cast<float>(op->stagesDone_ + 1) / static_cast<float>(total);
    };
    if (op->stepsTaken == 0) {
        int index = 0;
        const Registered* reg = findScene(op->sceneName, index);
        auto builder = reg ? reg->builder : nullptr;
        // Must come before staged is set, or it would abandon this very load.
        Scene& scene = replaceScenes(op->sceneName, index);
        staged = op;  // replaceScenes abandons whatever was staged before
        op->stepsTaken = 1;
        ++buildDepth;  // held open across frames: the new objects wake together at the end
        if (builder) builder(scene);
        progress(scene);
        guard.armed = false;
        return;
    }
    if (staged != op) {  // abandoned by a later load
        guard.armed = false;
        op->done_ = true;
        return;
    }
    Scene& scene = active();
    if (!scene.stages_.empty()) {
        auto stage = std::move(scene.stages_.front());
        scene.stages_.pop_front();
        stage();
        ++op->stagesDone_;
        progress(scene);
        guard.armed = false;
        return;
    }
    guard.armed = false;
    op->progress_ = 0.9f;
    // While activation is withheld each call ends here, with the build still open and the awakes
    // still queued.
    if (!op->allowSceneActivation) return;
    // Cleared before the awakes run, so that a load requested from one does not abandon this
    // finished load and lower buildDepth a second time.
    staged.reset();
    op->done_ = true;
    if (--buildDepth == 0) flushPendingAwake();
    purgeRoutines();
    op->progress_ = 1.0f;
    sceneLoaded.raise(scene);
}

void Runtime::resetAll() {
    // templates and the persistent scene go too; lifecycle runs so listeners unsubscribe
    for (auto& s : loaded) {
        auto roots = s->rootGameObjects();
        if (!roots.empty()) destroyObjects(roots);
    }
    if (persistent) {
        auto roots = persistent->rootGameObjects();
        if (!roots.empty()) destroyObjects(roots);
    }
    if (templates) {
        auto roots = templates->rootGameObjects();
        if (!roots.empty()) destroyObjects(roots);
    }
    // Clearing the routine list below only drops the handles, so the frames cancelled by the
    // destruction above are freed here first.
    purgeRoutines();
    loaded.clear();
    persistent.reset();
    templates.reset();
    pendingAwake.clear();
    updateList.clear();
    pendingStart.clear();
    destroyQueue.clear();
    routines.clear();
    // Going through editHooks leaves the list intact for a hook run that is still under way.
    editHooks().clear();
    registry.clear();
    asyncLoads.clear();
    staged.reset();
    hasPendingLoad = false;
    pendingLoad.clear();
    sceneLoaded.clear();
    buildDepth = 0;
    dispatchDepth = 0;
    inFrame = false;
}

}  // namespace engine
