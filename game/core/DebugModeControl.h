#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace game {

// The developer switches, set at design time on one scene component. None changes the game
// unless it is turned on.
class DebugModeControl : public engine::Component {
  public:
    // The first one created; a later one takes over only once no registered one exists.
    static DebugModeControl* Instance;

    bool debugModeOn = false;
    bool learnTimeChallangeTimes = false;
    bool disableAiCarLimiter = false;
    bool unlockAllCars = false;
    bool unlockAllGameTypes = false;
    bool unlockAllMaps = false;
    bool overrideUserLevel = false;
    int pilotLevel = 1;

    ~DebugModeControl() override;

    void awake() override;
    void start() override;
    void onDestroy() override;

    bool DebugModeOn() const { return debugModeOn; }
    bool UnlockAllMaps() const { return unlockAllMaps; }
    bool LearnTimeChallangeTimes() const { return learnTimeChallangeTimes; }
    bool DisableAiCarLimiter() const { return disableAiCarLimiter; }
    bool UnlockAllCars() const { return unlockAllCars; }
    bool UnlockAllGameTypes() const { return unlockAllGameTypes; }
    bool OverrideUserLevel() const { return overrideUserLevel; }
    int PilotLevel() const { return pilotLevel; }

    // The pilot level the AI and the gate times use: the override when the registered instance
    // has it on, else the profile's level.
    static int GetPilotLevel();

    // The player profile plugs its level reader in here; without one the level is 1.
    static void SetProfilePilotLevelReader(std::function<int()> reader);
    static int ProfilePilotLevel();

    static void ResetStatics();
};

}  // namespace game
