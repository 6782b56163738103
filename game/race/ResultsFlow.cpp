/*
 * Holds the one shared slot for the function that builds the results screen, and empties it when
 * the engine resets.
 */
#include "game/race/ResultsFlow.h"

#include "engine/core/Engine.h"

namespace game {

std::function<void(engine::GameObject*, RaceObjects&)>& ResultsFlow::screenBuilder() {
    static std::function<void(engine::GameObject*, RaceObjects&)> builder;
    static bool registered = false;
    // The slot may be asked for many times, but its reset function must be registered just once.
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction([] { builder = nullptr; });
    }
    return builder;
}

}  // namespace game
