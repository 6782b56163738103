#pragma once
#include <string>

#include "game/core/Enums.h"

namespace game {

// One game-type entry of a track: which game type at which difficulty, plus what the menu copies in.
struct GameType {
    int starCount = 0;
    std::string icon;  // texture name, copied from the matching GameTypeConstants entry
    GameTypes gameType = GameTypes::TimeChallange;
    int bestScore = 0;
    std::string name;
    int worldIndex = 0;
    int trackIndex = 0;
    int gameTypeIndex = 0;
    Difficulty difficulty = Difficulty::Normal;
    int aiLevelCap = 0;

    int StarCount() const { return starCount; }
    void StarCount(int value) { starCount = value; }
    int BestScore() const { return bestScore; }
    void BestScore(int value) { bestScore = value; }
    int AILevelCap() const { return aiLevelCap; }
    void AILevelCap(int value) { aiLevelCap = value; }

    bool operator==(const GameType&) const = default;
};

}  // namespace game
