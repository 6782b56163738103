#pragma once
#include <cstdint>
#include <string>

namespace game::content {

// One lap of a shipped track driven by the AI driver on a player car, start to finish, headless.
struct DriveTestResult {
    std::string track;
    int car = 0;
    std::uint32_t seed = 0;
    bool finished = false;
    float time = 0;             // race seconds from the start to the finish line
    int checkpointsPassed = 0;  // in order
    int checkpointsTotal = 0;
    int checkpointsSkipped = 0;  // entered one further along than the next one due
    float topSpeed = 0;          // displayed km/h
    float longestAir = 0;        // seconds, the longest time with no wheel on the ground
    int timesStuck = 0;
    int timesRecovered = 0;
    float simulated = 0;  // seconds of game time run
    double wall = 0;      // seconds of real time taken
    std::string toJson() const;
};

// Resets the engine, loads the track scene, drives it. Throws ContentError on bad design data.
DriveTestResult runDriveTest(const std::string& track, int carIndex, std::uint32_t seed,
                             float maxSeconds = 400.0f);

}  // namespace game::content
