#pragma once
#include <string>
#include <vector>

#include "game/core/FromTo.h"
#include "game/progression/RaceEarnings.h"

namespace game {

// What a race changed in the player's progress, as the results flow worked it out: for the report
// and for anyone checking the results screen against the rules.
struct RaceProgress {
    bool success = false;
    int totalScore = 0;
    int starsEarned = 0;
    bool isCleanRace = false;
    RaceEarnings earnings;
    int levelBefore = 1, xpBefore = 0;
    int levelAfter = 1, xpAfter = 0;
    std::vector<std::vector<FromTo>> segments;  // per XP circle: score, then the car's bonus
    int levelUps = 0;
    int coinsBefore = 0, coinsAfter = 0;
    // The entry's record: best score and stars before and after this race.
    int bestScoreBefore = 0, bestScoreAfter = 0;
    int starsBefore = 0, starsSaved = 0;
    bool newBestScore = false;
    long long totalScorePosted = -1;  // the sum of the best scores, -1 when nothing was posted
    long long bestTimePostedMs = -1;  // -1 when nothing was posted
    std::string leaderBoardId;
    bool profileWritten = false;   // the write-to-profile step has run
    bool profileFlushed = false;   // and reached the device
};

}  // namespace game
