#pragma once
// Engine-internal: the state behind GameObject, Component, SceneManager, routines and the loop.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/StopError.h"

namespace engine {

class Runtime {
  public:
    static Runtime& get();

    // scenes
    std::vector<std::unique_ptr<Scene>> loaded;  // loaded[0] is the active scene
    std::unique_ptr<Scene> persistent;           // objects kept by dontDestroyOnLoad
    std::unique_ptr<Scene> templates;
    Scene& active();
    Scene& templateScene();
    Scene& persistentScene();
    void forEachLoadedScene(const std::function<void(Scene&)>& fn);

    // lifecycle
    int buildDepth = 0;
    // >0 while awake/onEnable run: a destroy they ask for waits until the dispatch returns,
    // so an object that destroys itself when created is not freed under the caller
    int dispatchDepth = 0;
    std::vector<WeakRef<Component>> pendingAwake;
    std::vector<Component*> updateList;
    // the same, split by hook, each in updateList's order: a pass walks only its own callers
    std::vector<Component*> fixedList, frameList, lateList;
    void forgetTicking(const std::function<bool(Component*)>& gone);
    std::vector<Component*> pendingStart;
    bool startsMayRun = false;  // a component queued or was enabled since the last pass
    void onAttached(Component* c);
    void flushPendingAwake();
    void doAwake(Component* c);
    void doEnable(Component* c);
    void doDisable(Component* c);
    void runPendingStarts();
    void objectActivated(GameObject& go);
    void objectDeactivated(GameObject& go);
    // Runs one lifecycle call of `c`; an exception is logged with the object and component and
    // the caller goes on (a StopError is logged and passed on).
    template <class F>
    void call(Component* c, const char* what, F&& f) {
        try {
            f();
        } catch (const StopError& e) {
            reportThrow(c, what, e.what());
            if (std::uncaught_exceptions() == 0) throw;  // never a second exception while unwinding
        } catch (const std::exception& e) {
            reportThrow(c, what, e.what());
        } catch (...) {
            reportThrow(c, what, "an exception that is not a std::exception");
        }
    }
    static void reportThrow(Component* c, const char* what, const char* message);

    // destruction
    struct DestroyRequest {
        double at;
        WeakRef<GameObject> object;
        WeakRef<Component> component;
    };
    std::vector<DestroyRequest> destroyQueue;
    void processDestroys(bool all = false);
    void destroyObjects(const std::vector<GameObject*>& roots);
    void destroyComponent(Component* c);
    void moveToScene(GameObject& go, Scene& scene);

    // routines
    struct RoutineEntry {
        std::uint64_t id;
        Component* owner;
        Routine::Handle handle;
        bool cancelled = false;
    };
    std::vector<RoutineEntry> routines;
    std::uint64_t nextRoutineId = 1;
    RoutineId startRoutine(Component* owner, Routine r);
    void cancelRoutines(Component* owner);
    void cancelRoutine(std::uint64_t id);
    void tickRoutines(bool endOfFrame);
    void purgeRoutines();

    // loop
    bool inFrame = false;
    struct Hook {
        Engine::HookId id;
        Engine::Phase phase;
        int order;
        std::function<void()> fn;
    };
    // shared with the passes running them: a hook that adds or removes hooks edits a copy
    // (editHooks), and the running pass goes on over the list it began with
    std::shared_ptr<std::vector<Hook>> hooks = std::make_shared<std::vector<Hook>>();
    std::vector<Hook>& editHooks();
    Engine::HookId nextHook = 1;
    void runHooks(Engine::Phase phase);
    std::vector<std::function<void()>> resetFunctions;

    // scene manager
    struct Registered {
        std::string name;
        SceneManager::Builder builder;
        std::string by;  // who registered it, for the error on a second builder
    };
    std::vector<Registered> registry;
    std::string pendingLoad;
    bool hasPendingLoad = false;
    std::vector<std::shared_ptr<AsyncOperation>> asyncLoads;
    Signal<Scene&> sceneLoaded;
    std::shared_ptr<AsyncOperation> staged;  // the staged load whose scene is being built
    void loadNow(const std::string& name);
    const Registered* findScene(const std::string& name, int& index) const;
    Scene& replaceScenes(const std::string& name, int index);
    void advanceStagedLoad(const std::shared_ptr<AsyncOperation>& op);
    void abandonStagedLoad();

    void resetAll();
};

}  // namespace engine
