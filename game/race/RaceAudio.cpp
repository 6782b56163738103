/*
 * Forwards static sound, mute and pause requests to callbacks held in one shared set of hooks. A
 * request whose callback is not set does nothing, and setting a callback replaces the earlier one.
 */
#include "game/race/RaceAudio.h"

#include "engine/core/Engine.h"

namespace game {

namespace {
struct Hooks {
    std::function<void(RaceAudio::Sound)> player;
    std::function<void(bool)> muter, pauser;
};
// A function-local static is built on first use, so the hooks exist even if another static
// initialiser asks for them early.
Hooks& hooks() {
    static Hooks h;
    return h;
}
// Initialising this constant registers a callback that empties the hooks, releasing whatever the
// stored functions captured.
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::Race, {nullptr, [] { hooks() = {}; }});
}  // namespace

void RaceAudio::play(Sound sound) {
    if (hooks().player) hooks().player(sound);
}
void RaceAudio::muteAll(bool mute) {
    if (hooks().muter) hooks().muter(mute);
}
void RaceAudio::pauseAll(bool pause) {
    if (hooks().pauser) hooks().pauser(pause);
}
void RaceAudio::setPlayer(std::function<void(Sound)> player) {
    hooks().player = std::move(player);
}
void RaceAudio::setMuter(std::function<void(bool)> muter) {
    hooks().muter = std::move(muter);
}
void RaceAudio::setPauser(std::function<void(bool)> pauser) {
    hooks().pauser = std::move(pauser);
}

}  // namespace game
