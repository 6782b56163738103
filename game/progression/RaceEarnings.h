#pragma once
#include <cstdint>

#include "game/core/Bonuses.h"

namespace game {

// What a race's score pays: XP and coins from the score, and the car's bonus percentages of them.
// Each figure is the ceiling of a product formed in 32-bit floats, left to right.
struct RaceEarnings {
    static constexpr float scoreToXPRate = 0.09f;
    static constexpr float scoreToGoldRate = 1.2f;

    std::int32_t scoreBasedEarnedXP = 0;
    std::int32_t multiplierBasedEarnedXP = 0;
    std::int32_t totalEarnedXP = 0;
    std::int32_t scoreBasedEarnedGold = 0;
    std::int32_t multiplierBasedEarnedGold = 0;
    std::int32_t totalEarnedCoins = 0;

    static RaceEarnings From(std::int32_t totalScore, const Bonuses& carBonus);
    bool operator==(const RaceEarnings&) const = default;
};

}  // namespace game
