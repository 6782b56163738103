#pragma once

namespace engine {

// The one list of subsystems, in install order; Engine::reset() resets them in reverse, after the
// scene's objects are gone. The engine installs them itself (before the first frame and again
// after every reset): nothing installs on first use.
//
// A subsystem's library defines what it does at each end with Engine::defineSubsystem (at static
// initialisation, from a file the library always links), so a program that does not link a
// subsystem has none of it. A new subsystem, or a new game folder with static holders, adds its
// name here, in the place its dependencies ask for.
enum class SubsystemId {
    Input,     // keys, touches, tilt, driving controls
    Render,    // renderer hooks, textures, screen drawing, quality settings
    Ui,        // pointer dispatch, the overlay source (draws through Render)
    Anim,      // tweens, animators
    Physics,   // the physics world (made by the scenes that need one)
    Vehicle,   // vehicle controllers, player car input
    Audio,     // sources, mixer, device use
    Prefs,     // the preference stores (flushed and closed)
    Net,       // HTTP jobs (running ones end with an error), the advertising provider
    GameCore,  // the game's event hubs, developer switches, debug log
    GameData,  // SaveManager, GameProgress and their readers
    Progression,
    Garage,
    Race,
    Other,  // holders registered with Engine::addResetFunction
    Count
};

struct SubsystemFunctions {
    void (*install)() = nullptr;  // hooks and state the subsystem needs every frame
    void (*reset)() = nullptr;    // back to the state of a fresh program
};

}  // namespace engine
