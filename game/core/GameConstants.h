#pragma once
#include <array>

namespace game {

// Game-wide tuning constants; never changed at run time.
struct GameConstants {
    static constexpr int maxLevel = 20;
    static constexpr int challengingPilotLevelDiff = 4;
    static constexpr float challengingPilotLevelOverMaxLevelAiPerformanceMultiplier = 0.01f;
    // AI cars in start-grid order 0-3; interpolated between level 1 and level 10
    static constexpr std::array<float, 4> aiCarPerformanceMultipliers_LEVEL1{0.7f, 0.9f, 1.0f, 1.2f};
    static constexpr std::array<float, 4> aiCarPerformanceMultipliers_LEVEL10{0.7f, 0.8f, 0.9f, 1.1f};
    static constexpr float aiCarPerformanceMultipliersForTimeChallangeTest_LEVEL1 = 1.05f;
    static constexpr float aiCarPerformanceMultipliersForTimeChallangeTest_LEVEL10 = 0.95f;
    static constexpr float timeChallenge_Challenging_LEVEL10_DecreaseValue = 0.6f;
    static constexpr float timeChallenge_Challenging_LEVEL20_DecreaseValue = 0.2f;
    static constexpr float nitroMultiplierChangeSpeed = 290.0f;
    static constexpr int legendaryCarLevel = 18;
};

}  // namespace game
