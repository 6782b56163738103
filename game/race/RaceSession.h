#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Enums.h"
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
    int aiLevelCap = 20;         // the entry's world cap on the AI level
};

// One car's race, as the report prints it.
struct CarStanding {
    std::string car;      // the car's design name
    bool player = false;
    int slot = -1;        // AI grid slot, -1 for the player
    int place = 0;        // in the game type's ranking; 0 in a Time Challenge
    int value = 0;        // AI Race: last checkpoint entered; Speed Trap: trap total (km/h)
    int aiLevel = 0;      // 0 for the player
    float topSpeed = 0;   // displayed km/h the car was given at the start
    float topSpeedReached = 0;
    bool finished = false;
    float finishTime = 0;
    int contacts = 0;
    float longestStuck = 0;
    int checkpointsSkipped = 0;
    std::map<float, float> topSpeedShare;  // factor of the start top speed -> share of race time
};

// How a race ended, as the report prints it.
struct RaceResult {
    std::string outcome = "running";  // finished, failed, timeout
    std::string banner;
    std::string clockText;
    float clockSeconds = 0;
    float raceSeconds = 0;
    int gatesPassed = 0, gateCount = 0;
    std::vector<float> gateSplits;  // race seconds at each gate passed
    int checkpointsPassed = 0, checkpointCount = 0;
    std::vector<std::pair<std::string, int>> bonusLines;
    int score = 0;
    int stars = 0;
    int rank = 0;
    std::vector<CarStanding> cars;  // in place order (the player first in a Time Challenge)
};

// One race of a track straight from the command line: the persistent garage choice, the track
// scene (track, car list, spawner, race objects), the autopilot, and the count-down release.
class RaceSession {
  public:
    explicit RaceSession(RaceOptions options);
    ~RaceSession();
    // Registers and loads the track scene; false with a message for an unknown track or car or a
    // bad gate-time table.
    bool start(std::string& error);
    // A step run at the end of every build of the track scene (the opponents plug in here).
    using SceneStep = std::function<void(RaceSession&)>;
    void addSceneStep(SceneStep step) { sceneSteps_.push_back(std::move(step)); }
    // Reloads the track scene and starts the count-down again (the pause panel's restart).
    void restart();
    bool finished() const;
    // Fills result() from the scene; `timedOut` when the run was cut short.
    void collect(bool timedOut);

    const RaceOptions& options() const { return options_; }
    const RaceResult& result() const { return result_; }
    const RaceObjects& objects() const { return objects_; }
    engine::GameObject* playerCar() const;

  private:
    void buildScene();
    std::vector<CarStanding> collectCars() const;
    // taken when the race ends: the places are final then, and the cars may leave the scene after
    std::vector<CarStanding> carsAtEnd_;
    bool haveCarsAtEnd_ = false;
    std::vector<SceneStep> sceneSteps_;
    std::vector<engine::GameObject*> aiCars_;  // as created, slot order
    RaceOptions options_;
    RaceResult result_;
    RaceObjects objects_;
    std::vector<TimeChallanges> gateTimes_;
    int gatesPassed_ = 0;
    std::vector<float> gateSplits_;
    int checkpointsPassed_ = 0;
};

}  // namespace game
