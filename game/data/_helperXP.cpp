/*
 * Refreshes the labels of a developer panel from the game's progress data on each update, skipping
 * labels that are gone, and asks a replaceable hook for the user name.
 */
#include "game/data/_helperXP.h"

#include "engine/core/Engine.h"
#include "game/data/GameProgress.h"

namespace game {

std::function<std::string()>& _helperXP::signedInUserName() {
    static std::function<std::string()> hook;
    return hook;
}

namespace {
// Runs during static initialisation; its callback empties the hook, whose captures would otherwise
// live as long as the process.
const bool defined = engine::Engine::defineSubsystem(
    engine::SubsystemId::GameData, {nullptr, [] { _helperXP::signedInUserName() = nullptr; }});
}  // namespace

void _helperXP::update() {
    GameProgress* gp = gameProgress ? gameProgress : GameProgress::Instance();
    if (!gp) return;
    GameData& d = gp->Data();
    if (auto* t = xpText.get()) t->text = "XP: " + std::to_string(d.XP());
    if (auto* t = userNameText.get()) {
        // Calling an empty std::function throws, so without a hook the label shows just its
        // prefix.
        auto& name = signedInUserName();
        t->text = "UserName: " + (name ? name() : std::string());
    }
    TimeSpan total = d.computeTotalPlayingTime();
    if (auto* t = playTimeText.get()) t->text = "Total Play Time: " + total.toString();
    if (auto* t = timeTimeText.get())
        t->text = "TotalTimeSpentInGameSinceLastSaveLoad:\n " +
                  d.TotalTimeSpentInGameSinceLastSaveLoad().toString();
}

}  // namespace game
