/*
 * Holds one registered set of developer switches and decides which pilot level applies. On awake
 * an instance registers itself if none is registered and copies its debug flag to TDebug; start
 * then logs errors for switches left on. GetPilotLevel prefers the registered override and
 * otherwise asks the installed profile reader. ResetStatics drops both the instance and the
 * reader.
 */
#include "game/core/DebugModeControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/TDebug.h"

namespace game {

DebugModeControl* DebugModeControl::Instance = nullptr;

namespace {
// The function-local static is built on first use, so a reader can be installed even during
// another file's static initialisation.
std::function<int()>& profileLevelReader() {
    static std::function<int()> reader;
    return reader;
}

const bool defined = engine::Engine::defineSubsystem(engine::SubsystemId::GameCore,
                                                     {nullptr, &DebugModeControl::ResetStatics});
}  // namespace

DebugModeControl::~DebugModeControl() {
    // The check keeps a duplicate's destruction from unregistering the instance that is in use.
    if (Instance == this) Instance = nullptr;
}

void DebugModeControl::awake() {
    if (!Instance) Instance = this;
    TDebug::isEnabled = debugModeOn;
}

void DebugModeControl::start() {
    // loud on purpose: a build must never ship with one of these on
    if (disableAiCarLimiter) engine::Log::error("DisableAiCarLimiter is ON!!!");
    if (unlockAllCars) engine::Log::error("ALL CARS ARE UNLOCKED!!!");
    if (debugModeOn) engine::Log::error("DEBUG MODE IS ON!!!");
    if (learnTimeChallangeTimes) engine::Log::error("LEARN TIME CHALLANGES IS ON!!!");
    if (overrideUserLevel) engine::Log::error("OVERRIDE USER LEVEL IS ON!!!");
    if (unlockAllMaps) engine::Log::error("ALL MAPS ARE UNLOCKED!!!");
}

void DebugModeControl::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

int DebugModeControl::GetPilotLevel() {
    if (Instance && Instance->overrideUserLevel) return Instance->pilotLevel;
    return ProfilePilotLevel();
}

void DebugModeControl::SetProfilePilotLevelReader(std::function<int()> reader) {
    profileLevelReader() = std::move(reader);
}

int DebugModeControl::ProfilePilotLevel() {
    auto& r = profileLevelReader();
    return r ? r() : 1;
}

void DebugModeControl::ResetStatics() {
    Instance = nullptr;
    profileLevelReader() = nullptr;
}

}  // namespace game
