#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"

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

    // Defines what subsystem `id` does when installed and when reset (engine/core/Subsystem.h holds
    // the order). Returns true, for use in a namespace-scope initialiser. One id may have several
    // parts (the game folders' holders); they install in definition order and reset in reverse.
    static bool defineSubsystem(SubsystemId id, SubsystemFunctions functions);
    // Installs every defined subsystem not installed yet, in the list's order. Engine::step and
    // Engine::reset call it; a program may call it at start-up so scenes built before the first
    // frame find their hooks.
    static void installSubsystems();
    // The names of the subsystems installed now, in install order (for tests and tools).
    static std::vector<SubsystemId> installedSubsystems();

    // A static holder's reset, run in the Other place of the list (prefer defineSubsystem).
    static void addResetFunction(std::function<void()> fn);
};

}  // namespace engine
