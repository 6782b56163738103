#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/Enums.h"
#include "game/race/RaceSceneBuilder.h"

namespace game {

class GarageManager;

struct RaceOptions {
    std::string track;
    GameTypes gameType = GameTypes::TimeChallange;
    Difficulty difficulty = Difficulty::Normal;
    int car = 0;
    int pilotLevel = 0;  // 0: the profile's level
    bool autopilot = false;
    unsigned seed = 1;
    float gateTimeScale = 1.0f;  // developer aid: scales every gate allowance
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
    // Reloads the track scene and starts the count-down again (the pause panel's restart).
    void restart();
    bool finished() const;
    // Fills result() from the scene; `timedOut` when the run was cut short.
    void collect(bool timedOut);

    const RaceOptions& options() const { return options_; }
    const RaceResult& result() const { return result_; }
    const RaceObjects& objects() const { return objects_; }
    engine::GameObject* playerCar() const;

    // Lets the player-data side place the raced entry in the world records and fill in what the
    // results screen shows of the track (the menu's job, when there is one).
    static std::function<void(const RaceOptions&, GarageManager&)>& entryResolver();

  private:
    void buildScene();
    RaceOptions options_;
    RaceResult result_;
    RaceObjects objects_;
    std::vector<TimeChallanges> gateTimes_;
    int gatesPassed_ = 0;
    std::vector<float> gateSplits_;
    int checkpointsPassed_ = 0;
};

}  // namespace game
