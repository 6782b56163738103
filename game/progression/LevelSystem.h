#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Enums.h"
#include "game/core/FromTo.h"
#include "game/core/Numbers.h"

namespace game {

// One XP source of a race result: a ring of the results screen.
struct XPCircleAttribute {
    CircleType circleType = CircleType::baseXP;
    std::int32_t XPValue = 0;
    std::string icon;  // texture name, optional

    XPCircleAttribute() = default;
    XPCircleAttribute(CircleType type, std::int32_t value) : circleType(type), XPValue(value) {}
    std::int32_t XPValueGetter() const { return XPValue; }
};

// Pilot levels 1 to 20 and the cutting of a race's XP into level segments. The ring and level-up
// animations belong to the results screen; this holds the rules they animate.
class LevelSystem : public engine::Component {
  public:
    static constexpr int kTopLevel = 20;

    std::map<int, int> level_X_maxXpDict;  // XP that fills each level, counted from 0
    int currentLevel = 1;
    float executionTime = Numbers::XP_CIRCLE_SLIDE_ANIMATION_TIME;

    LevelSystem();
    void awake() override;

    // Segments per source (circle number in list order). Reads the profile's XP and level, does
    // not write them: the caller stores the last segment's `to` and `tempLevel`.
    std::map<int, std::vector<FromTo>> DealWithGameOverXP(const std::vector<XPCircleAttribute>& sources);
    int GetMaxXPForCurrentLevel() const;
    static int MaxXPForLevel(int level);

    // Analytics plugs its level-up report in here (called with the new level).
    static std::function<void(int)>& levelUpAnalytics();

  private:
    void fillTable();
};

}  // namespace game
