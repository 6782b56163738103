#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Bonuses.h"
#include "game/core/EventManager.h"

namespace engine::ui {
class Text;
}

namespace game {

// The garage's running total of the coin and XP bonus of the car and its selected items.
class TotalBonusHolder : public engine::Component {
  public:
    engine::ui::Text* goldText = nullptr;
    engine::ui::Text* xpText = nullptr;
    engine::vec4 positiveColor{0.2f, 0.9f, 0.2f, 1};
    engine::vec4 negativeColor{0.9f, 0.2f, 0.2f, 1};
    Bonuses carBonus;
    TuneBonusMap tuneBonusDict;
    float totalSavedGoldBonus = 0;
    float totalSavedXpBonus = 0;

    void onEnable() override;
    void onDisable() override;
    void SetTotalSavedBonus(const Bonuses& carBonus, const TuneBonusMap& tuneBonusDict);
    void SingleTuneProductClicked(tuneTypeEnum type, const Bonuses& bonus);
    void CalculateTotalBonus(bool calculateSavedBonus);
};

}  // namespace game
