#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Enums.h"
#include "game/race/RaceOutcome.h"
#include "game/race/RaceSceneBuilder.h"

namespace game {

struct RaceOptions {
    std::string track;
    GameTypes gameType = GameTypes::TimeChallange;
    Difficulty difficulty = Difficulty::Normal;
    int car = 0;
    int pilotLevel = 0;  // 0: the profile's level
    bool autopilot = false;
    unsigned seed = 1;
    float gateTimeScale = 1.0f;  // developer aid: scales every gate allowance
    bool holdBoost = false;      // developer aid: the autopilot holds the boost the whole way
    int cameraCycle = 0;         // the race camera's first view: 0 chase, 1 hood, 2 wheel, 3 fixed
    int aiLevelCap = 20;         // the entry's world cap on the AI level
    // The gate-time calibration run: the track needs no gate-time table yet.
    bool calibrating = false;
};

// One race of a track straight from the command line: it sets the garage's choice (as the menu
// will) and the developer options, then loads the track's one scene (game/race/TrackScene.h).
class RaceSession {
  public:
    explicit RaceSession(RaceOptions options);
    ~RaceSession();
    // Registers and loads the track scene; false with a message for an unknown track or car or a
    // bad gate-time table.
    bool start(std::string& error);
    // A step run at the end of every build of the track scene while this session lives (the
    // opponents plug in here); a race-object installer of the track scene underneath.
    using SceneStep = std::function<void(RaceSession&)>;
    void addSceneStep(SceneStep step);
    // Reloads the track scene and starts the count-down again (the pause panel's restart).
    void restart();
    bool finished() const;
    // Copies the race's outcome out of the scene (call before the scene goes).
    void collect();

    const RaceOptions& options() const { return options_; }
    const RaceOutcome& outcome() const { return outcome_; }
    const RaceObjects& objects() const;
    engine::GameObject* playerCar() const;

  private:
    RaceOptions options_;
    RaceOutcome outcome_;
    std::vector<TimeChallanges> gateTimes_;  // checked before the scene loads
    std::vector<std::uint64_t> installers_;
};

}  // namespace game
