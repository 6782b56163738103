#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// The main loop. A frame runs, in this order:
//   input -> fixed steps (FixedUpdate, physics step, trigger/collision callbacks) -> Update ->
//   routines -> LateUpdate -> end-of-frame routines -> deferred destroys -> scene loads -> render
// Backends (physics, render, input, audio) plug into the phases through hooks.
class Engine {
public:
    enum class Phase { Input, BeforeFixedStep, PhysicsStep, AfterPhysicsStep, AfterUpdate, Render, Shutdown };
    using HookId = std::uint64_t;

    // Runs one frame of `unscaledDt` real seconds.
    static void step(float unscaledDt);
    static bool inFrame();

    static HookId addHook(Phase phase, std::function<void()> fn, int order = 0);
    static void removeHook(HookId id);

    // Drops every scene, object, routine, hook and static engine state (the test fixture's reset).
    static void reset();
    static void shutdown();

    // Registered reset functions of other static holders (the game's hubs); reset() calls them.
    static void addResetFunction(std::function<void()> fn);
};

}  // namespace engine
