/*
 * Keeps the registry of scene builders and turns load requests into calls on the runtime. A plain
 * load runs at once outside a frame; inside one it is parked until applyPendingLoad takes it.
 * Background loads queue as operations, and each advanceAsyncLoads call moves them on by one step.
 * The state lives in the Runtime singleton, and a scene's build index is simply its position in
 * the registry.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::~Scene() {
    // Drops the child links before the objects are freed, so no transform still lists a child that
    // has already gone.
    for (auto& o : objects_) o->transform_.children_.clear();
}

std::vector<GameObject*> Scene::rootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (!o->transform().parent()) out.push_back(o.get());
    return out;
}

BuildScope::BuildScope() {
    ++Runtime::get().buildDepth;
}
BuildScope::~BuildScope() noexcept(false) {
    auto& rt = Runtime::get();
    // Two nested scopes count 2, 1, 0, and only the outermost one, reaching 0, wakes the queued
    // components.
    if (--rt.buildDepth == 0) rt.flushPendingAwake();
}

void SceneManager::registerScene(std::string name, Builder builder, std::string by) {
    auto& reg = Runtime::get().registry;
    for (auto& r : reg)
        if (r.name == name)
            throw std::logic_error("scene '" + name + "' already has a builder (" + r.by + "); " + by +
                                   " registers it again");
    reg.push_back({std::move(name), std::move(builder), std::move(by)});
}

void SceneManager::unregisterScene(std::string_view name) {
    // Scenes registered after the removed one move down one build index.
    std::erase_if(Runtime::get().registry, [&](const Runtime::Registered& r) { return r.name == name; });
}

bool SceneManager::hasScene(std::string_view name) {
    for (auto& r : Runtime::get().registry)
        if (r.name == name) return true;
    return false;
}

std::string SceneManager::registeredBy(std::string_view name) {
    for (auto& r : Runtime::get().registry)
        if (r.name == name) return r.by;
    return {};
}

int SceneManager::sceneCountInBuildSettings() {
    return static_cast<int>(Runtime::get().registry.size());
}

void SceneManager::loadScene(std::string_view name) {
    auto& rt = Runtime::get();
    if (!hasScene(name)) {
        Log::error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    if (rt.inFrame) {
        // There is one slot, so a second request in the same frame replaces the first.
        rt.pendingLoad = std::string(name);
        rt.hasPendingLoad = true;
    } else {
        rt.loadNow(std::string(name));
    }
}

void SceneManager::loadScene(int buildIndex) {
    auto& reg = Runtime::get().registry;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(reg.size())) {
        Log::error("Scene build index " + std::to_string(buildIndex) + " is out of range");
        return;
    }
    loadScene(reg[static_cast<std::size_t>(buildIndex)].name);
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = std::string(name);
    if (!hasScene(name)) {
        Log::error("Scene '" + std::string(name) + "' is not registered");
        op->done_ = true;
        op->progress_ = 1.0f;
        return op;
    }
    Runtime::get().asyncLoads.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneInStages(std::string_view name) {
    auto op = loadSceneAsync(name);
    // Setting the flag after queueing is early enough, as the operation is first looked at in the
    // next advanceAsyncLoads. An unregistered name was never queued, so its operation just stays
    // done.
    op->staged_ = true;
    return op;
}

Scene& SceneManager::activeScene() {
    return Runtime::get().active();
}
Signal<Scene&>& SceneManager::sceneLoaded() {
    return Runtime::get().sceneLoaded;
}

// Loading is simulated over a few frames: 0.3, 0.6, then 0.9 where it waits for activation.
void SceneManager::advanceAsyncLoads() {
    auto& rt = Runtime::get();
    if (rt.asyncLoads.empty()) return;
    // Walks a copy because a load runs scene code that may queue more loads; those wait for the
    // next call.
    auto ops = rt.asyncLoads;
    for (auto& op : ops) {
        if (op->done_) continue;
        if (op->staged_) {
            rt.advanceStagedLoad(op);
        } else if (op->progress_ < 0.9f) {
            op->stepsTaken++;
            // The third step stores the literal 0.9f, not a product, so the comparison above fails
            // exactly and activation can come on the fourth call at the earliest.
            op->progress_ = op->stepsTaken >= 3 ? 0.9f : 0.3f * static_cast<float>(op->stepsTaken);
        } else if (op->allowSceneActivation) {
            rt.loadNow(op->sceneName);
            op->progress_ = 1.0f;
            op->done_ = true;
        }
    }
    std::erase_if(rt.asyncLoads, [](const std::shared_ptr<AsyncOperation>& o) { return o->done_; });
}

void SceneManager::applyPendingLoad() {
    auto& rt = Runtime::get();
    if (!rt.hasPendingLoad) return;
    // The flag is cleared and the name taken before loading, so a request parked while this load
    // runs is not wiped afterwards.
    rt.hasPendingLoad = false;
    std::string name = std::move(rt.pendingLoad);
    rt.loadNow(name);
}

}  // namespace engine
