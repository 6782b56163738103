#pragma once
// What a race came to, as plain data: the race rules fill it, the results screen, the summary and
// `--report json` read it. Nothing here is read back from a text on screen.
//
// Add a field where a rule produces a number someone else shows or reports; keep it plain (no
// pointers into the scene) so a finished outcome can outlive the race scene.
#include <string>
#include <utility>
#include <vector>

#include "game/core/Enums.h"

namespace game {

enum class RaceFailure {
    None,
    TimeRanOut,             // the count-down clock reached zero (Time Challenge)
    FinishCountdownRanOut,  // the finish countdown after the first opponent ran out
    Other,                  // a rule ended the race without saying why
};

struct RaceBonusLine {
    BonusScores kind = BonusScores::raceFinishBonus;
    std::string header;
    int score = 0;
};

// One car of the race, the player's included; game types with opponents fill these.
struct RaceCarOutcome {
    std::string name;
    bool isPlayer = false;
    int place = 0;  // 1 = first; 0 when the game type has no places
    bool finished = false;
    float finishSeconds = 0;  // race time at the finish line
    int checkpointsPassed = 0;
    std::vector<int> trapSpeeds;  // km/h at each speed trap passed

    int slot = -1;            // AI grid slot, -1 for the player's car
    int lastCheckpoint = -1;  // AI Race: the checkpoint it last entered (what it is ranked by)
    int trapTotal = 0;        // Speed Trap: the sum of its counted trap speeds
    int aiLevel = 0;          // 0 for the player's car
    float topSpeed = 0;       // displayed km/h it was given for the start
    float topSpeedReached = 0;
    int contacts = 0;            // touches with other cars
    float longestStuck = 0;      // seconds below 5 km/h while racing, longest stretch
    int checkpointsSkipped = 0;  // entered further along than the next one due
    // How long its top speed sat at each factor of its start value (the AI speed limiter's
    // table values), as shares of its race time, lowest factor first.
    std::vector<std::pair<float, float>> topSpeedShares;
};

// One flight of the player's car: the time the physics had it more than 1 m above the ground,
// the part of it the air-time count added (the frames in full flight, after GO!), whether it
// ended in a crash and whether it reached the score.
struct RaceAirJump {
    float airborneSeconds = 0;
    float countedSeconds = 0;
    bool crashed = false;
    bool credited = false;
};

struct RaceOutcome {
    GameTypes gameType = GameTypes::TimeChallange;
    Difficulty difficulty = Difficulty::Normal;

    bool ended = false;  // the first end of race has happened
    bool success = false;
    RaceFailure failure = RaceFailure::None;

    // The race clock when the race ended: the time left when it counts down, else the time raced.
    float clockSeconds = 0;
    bool clockCountsDown = false;
    float raceSeconds = 0;  // time driven from GO! to the end

    int gatesPassed = 0, gateCount = 0;
    std::vector<float> gateSplits;  // race seconds at each gate passed
    int checkpointsPassed = 0, checkpointCount = 0;
    std::vector<int> trapSpeeds;  // the player's km/h at each speed trap passed
    float airTime = 0;            // seconds in the air credited to the score
    std::vector<RaceAirJump> airJumps;
    // The player's nitro: fuel burnt, seconds boosted, and the tank (race seconds, content)
    // sampled every half second; the tank's capacity.
    float nitroUsed = 0, nitroSeconds = 0, nitroCapacity = 0;
    std::vector<std::pair<float, float>> nitroTank;
    int propsBroken = 0;  // breakable and explosive props the player's car set off

    // Filled when the results are counted (once, after the banner).
    bool scored = false;
    std::vector<RaceBonusLine> bonusLines;  // every line, in results order, zeros included
    int score = 0;                          // the sum of the lines above 0
    int stars = 0;                          // 0 after a failed race
    int rank = 0;                           // the player's place where the game type ranks

    std::vector<RaceCarOutcome> cars;

    // Seconds left on a count-down clock at the end (0 when the clock counts up).
    float timeLeft() const { return clockCountsDown && clockSeconds > 0 ? clockSeconds : 0; }
};

// "finished", "failed" or "running", as reports write it.
const char* resultName(const RaceOutcome& outcome);
// A short word for the failure ("timeRanOut" ...), as reports write it; empty when none.
const char* failureName(RaceFailure failure);
// The line the banner and the summary show under "RACE FAILED"; empty when there is nothing to say.
std::string failureText(RaceFailure failure);

}  // namespace game
