#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/core/GameType.h"
#include "game/race/RaceSceneBuilder.h"
#include "game/race/TimeChallanges.h"
#include "game/race/TrackContent.h"

namespace game {

// Developer options of a race started from the command line; the menu leaves them as they are.
struct RaceStartOptions {
    bool autopilot = false;
    unsigned seed = 1;
    float gateTimeScale = 1.0f;       // scales every gate allowance
    bool holdBoost = false;           // the autopilot keeps the boost held
    int cameraCycle = 0;              // the race camera's starting view (0 chase, 1 hood, 2 wheel, 3 fixed)
    bool waitForStartButton = false;  // the loading screen's start button releases the count-down
};
RaceStartOptions& raceStartOptions();

// What a track scene's race objects are built from, and what they became.
struct TrackScene {
    std::string track;
    GameType entry;  // the garage's choice: game type, difficulty, track and entry index
    int car = 0;     // GarageManager::selectedCarIndex
    TrackObjects trackObjects;
    std::vector<TimeChallanges> gateTimes;
    RaceObjects race;  // the shared race objects, then whatever the installers add
};

// Race objects for one game type (std::nullopt: every type), added after the shared ones in the
// order given. Opponents, results and the other race features plug into the track scene here.
using RaceObjectInstaller = std::function<void(TrackScene&)>;
std::uint64_t addRaceObjectInstaller(std::optional<GameTypes> type, RaceObjectInstaller installer);
void removeRaceObjectInstaller(std::uint64_t id);

// One builder per shipped track, registered as the track's scene name: the track's objects, then,
// when the garage holds a choice (GarageManager on "GameManager", as the menu leaves it), the race
// objects for its entry. Calling it again is harmless; another builder for a track name is an error.
void registerTrackScenes();

// The track scene built last (its race is empty when the scene had no race).
const TrackScene& currentTrackScene();

}  // namespace game
