#pragma once

namespace game {

// Coin and XP bonus percentages of a car or a cosmetic item; at most one of them is above 0.
struct Bonuses {
    float gold = 0.0f;
    float xp = 0.0f;

    Bonuses() = default;
    Bonuses(float gold_, float xp_) : gold(gold_), xp(xp_) {}

    float Gold() const { return gold; }
    void Gold(float value) { gold = value; }
    float XP() const { return xp; }
    void XP(float value) { xp = value; }

    bool operator==(const Bonuses&) const = default;
};

}  // namespace game
