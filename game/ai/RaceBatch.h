#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Enums.h"

namespace game {

// Measured difficulty: seeded headless races with the autopilot on the starting car, and the share
// of them that earn at least one star, per game type, difficulty and pilot level.
struct BatchRace {
    std::string track;
    GameTypes gameType = GameTypes::AIRace;
    Difficulty difficulty = Difficulty::Normal;
    int pilotLevel = 1;
    std::uint32_t seed = 1;
};

struct BatchRaceResult {
    BatchRace race;
    std::string outcome;  // finished, failed, timeout
    int stars = 0;
    int rank = 0;
    int cars = 0;
    float longestStuck = 0;  // seconds, worst car
    int checkpointsSkipped = 0;
    std::vector<int> contacts;  // per car
    int limitedCars = 0;        // AI cars whose speed limiter set a factor other than 1 for a while
    double simulated = 0, wall = 0;
    std::string toJson() const;
};

// The share of races with a star that each difficulty should give.
struct StarBand {
    Difficulty difficulty;
    float low, high;  // per cent, inclusive
};
const std::vector<StarBand>& starBands();

// n races per game type, difficulty and pilot level (1, 10, 20), seeds 1..n, the tracks taken in
// turn by seed.
std::vector<BatchRace> batchRaces(int n, const std::vector<std::string>& tracks,
                                  const std::vector<GameTypes>& gameTypes);

// One race, headless, start to finish (or `limit` simulated seconds). Throws ContentError on bad
// design data.
BatchRaceResult runBatchRace(const BatchRace& race, float dt = 1.0f / 60.0f, double limit = 900.0);

// The table of star shares with PASS/FAIL per row and per difficulty band; `allPass` tells.
std::string batchTable(const std::vector<BatchRaceResult>& results, bool& allPass);

}  // namespace game
