/*
 * Adds the car's gold and XP bonuses to those of its tune items and shows both sums. One event
 * replaces the whole set and makes its sums the saved baseline; the other swaps the bonus of a
 * single tune type, and the new sums are coloured by how they compare with that baseline.
 */
#include "game/race/TotalBonusHolder.h"

#include "engine/ui/Text.h"
#include "game/core/Strings.h"
#include "game/garage/GarageManager.h"

namespace game {

void TotalBonusHolder::onEnable() {
    EventManager::OnSetTotalSavedBonus.add(this, &TotalBonusHolder::SetTotalSavedBonus);
    EventManager::OnTuneProductClickedForBonus.add(this, &TotalBonusHolder::SingleTuneProductClicked);
}
void TotalBonusHolder::onDisable() {
    EventManager::OnSetTotalSavedBonus.remove(this, &TotalBonusHolder::SetTotalSavedBonus);
    EventManager::OnTuneProductClickedForBonus.remove(this, &TotalBonusHolder::SingleTuneProductClicked);
}

void TotalBonusHolder::SetTotalSavedBonus(const Bonuses& car, const TuneBonusMap& dict) {
    carBonus = car;
    tuneBonusDict = dict;
    CalculateTotalBonus(true);
}

void TotalBonusHolder::SingleTuneProductClicked(tuneTypeEnum type, const Bonuses& bonus) {
    // Keyed by type, so another click on the same type replaces its bonus instead of adding to it.
    tuneBonusDict[type] = bonus;
    CalculateTotalBonus(false);
}

void TotalBonusHolder::CalculateTotalBonus(bool saved) {
    float gold = carBonus.gold, xp = carBonus.xp;
    for (auto& [type, b] : tuneBonusDict) {
        gold += b.gold;
        xp += b.xp;
    }
    if (goldText) goldText->text = Strings::Format("+%{0}", gold);
    if (xpText) xpText->text = Strings::Format("+%{0}", xp);
    // The baseline is updated before the colours are chosen, so a saved set compares equal and
    // shows white. Against a saved 10, a sum of 12 gets positiveColor and 8 gets negativeColor.
    if (saved) {
        totalSavedGoldBonus = gold;
        totalSavedXpBonus = xp;
        if (GarageManager::instance) GarageManager::instance->totalBonuses = Bonuses(gold, xp);
    }
    auto colour = [&](float v, float savedV) {
        return v < savedV ? negativeColor : v > savedV ? positiveColor : engine::vec4(1, 1, 1, 1);
    };
    if (goldText) goldText->color = colour(gold, totalSavedGoldBonus);
    if (xpText) xpText->color = colour(xp, totalSavedXpBonus);
}

}  // namespace game
