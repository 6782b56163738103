/*
 * Turns a score into XP and coins, rounding up at every step, so each bonus is a percentage of an
 * already rounded figure.
 */
#include "game/progression/RaceEarnings.h"

#include <cmath>

namespace game {

namespace {
// volatile keeps each product a 32-bit float even where a compiler would widen it
std::int32_t ceilOf(volatile float product) {
    return static_cast<std::int32_t>(std::ceil(product));
}
}  // namespace

RaceEarnings RaceEarnings::From(std::int32_t totalScore, const Bonuses& carBonus) {
    RaceEarnings e;
    const float score = static_cast<float>(totalScore);
    e.scoreBasedEarnedXP = ceilOf(scoreToXPRate * score);
    // The bonus is in percent. A score of 1234 gives 111.06, so 112 XP; a bonus of 10 adds 11.2,
    // so 12, and the total is 124.
    volatile float xpProduct = carBonus.xp * static_cast<float>(e.scoreBasedEarnedXP);
    e.multiplierBasedEarnedXP = ceilOf(xpProduct * 0.01f);
    e.totalEarnedXP = e.scoreBasedEarnedXP + e.multiplierBasedEarnedXP;
    e.scoreBasedEarnedGold = ceilOf(scoreToGoldRate * score);
    volatile float goldProduct = carBonus.gold * static_cast<float>(e.scoreBasedEarnedGold);
    e.multiplierBasedEarnedGold = ceilOf(goldProduct * 0.01f);
    e.totalEarnedCoins = e.scoreBasedEarnedGold + e.multiplierBasedEarnedGold;
    return e;
}

}  // namespace game
