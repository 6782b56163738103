#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"

namespace engine {

// A set of objects loaded together. The active scene receives new objects.
class Scene {
  public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    std::vector<GameObject*> rootGameObjects() const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::size_t objectCount() const { return objects_.size(); }

    // A builder may leave parts of its work to later: a staged load (loadSceneInStages) runs one
    // stage a frame and counts them as its progress; any other load runs them at once, in order.
    void addLoadStage(std::function<void()> stage) { stages_.push_back(std::move(stage)); }
    std::size_t pendingLoadStages() const { return stages_.size(); }

  private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::deque<std::function<void()>> stages_;
};

// The engine's answer to a background load; progress stays at 0.9 until activation is allowed.
class AsyncOperation {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;

  private:
    friend class SceneManager;
    friend class Runtime;
    std::string sceneName;
    float progress_ = 0.0f;
    bool done_ = false;
    int stepsTaken = 0;
    bool staged_ = false;
    std::size_t stagesDone_ = 0;
};

class SceneManager {
  public:
    using Builder = std::function<void(Scene&)>;

    // Scenes get build indices in registration order ("Startup" first). One builder per name: a
    // second registration of a name throws std::logic_error naming both (`by` says who registers,
    // e.g. "game::registerTrackScenes").
    static void registerScene(std::string name, Builder builder, std::string by = "an unnamed builder");
    // Forgets a scene's builder (tests that rebuild one name with another builder).
    static void unregisterScene(std::string_view name);
    static bool hasScene(std::string_view name);
    // Who registered the scene's builder (the `by` of registerScene); empty when none did.
    static std::string registeredBy(std::string_view name);
    static int sceneCountInBuildSettings();

    // Replaces the loaded scenes (objects kept by dontDestroyOnLoad survive). Inside a frame it
    // takes effect at the end of that frame; outside one, at once.
    static void loadScene(std::string_view name);
    static void loadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name);
    // A load behind a loading screen: at the end of this frame the old scenes go and the builder
    // runs; then one of its stages each frame (progress = the share done × 0.9). The new objects
    // wake together, and sceneLoaded is raised, once every stage is done and activation is allowed.
    // A plain load requested meanwhile abandons it.
    static std::shared_ptr<AsyncOperation> loadSceneInStages(std::string_view name);

    static Scene& activeScene();
    // After a load: the new scene's objects are awake and enabled, none has started yet.
    static Signal<Scene&>& sceneLoaded();

    // Main-loop hooks
    static void advanceAsyncLoads();
    static void applyPendingLoad();
};

}  // namespace engine

namespace engine {
// While one is alive, components added to objects get their awake()/onEnable() only when the last
// scope closes, so code that assembles objects can set their fields first (scene builders do this).
class BuildScope {
  public:
    BuildScope();
    ~BuildScope() noexcept(false);  // a StopError from an awake() it runs passes on
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;
};
}  // namespace engine
