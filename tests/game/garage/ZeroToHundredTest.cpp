// The 0-100 km/h times, measured by driving each car in the physics: every engine and transmission
// tier beats the one below it, and every dearer car beats the cheapest one.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/garage/GarageCars.h"
#include "tests/support/EngineFixture.h"

namespace {

using ZeroToHundredTest = testsupport::EngineTest;

TEST_F(ZeroToHundredTest, EveryEngineAndTransmissionTierIsQuicker) {
    const auto rows = game::garage::measureAllZeroToHundred();
    ASSERT_FALSE(rows.empty());
    std::printf("%s", game::garage::formatZeroToHundredTable(rows).c_str());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.car);
        for (const auto* tiers : {&r.engineTiers, &r.transmissionTiers}) {
            ASSERT_GE(tiers->size(), 2u);
            for (float t : *tiers) EXPECT_GT(t, 0.0f) << "never reached 100 km/h";
            for (std::size_t i = 1; i < tiers->size(); ++i)
                EXPECT_LT((*tiers)[i], (*tiers)[i - 1]) << "tier " << i + 1;
        }
    }
}

TEST_F(ZeroToHundredTest, EveryDearerCarBeatsTheCheapest) {
    const auto rows = game::garage::measureAllZeroToHundred();
    auto cheapest = std::min_element(rows.begin(), rows.end(),
                                     [](auto& a, auto& b) { return a.coinsToUnlock < b.coinsToUnlock; });
    ASSERT_NE(cheapest, rows.end());
    for (const auto& r : rows)
        if (r.coinsToUnlock > cheapest->coinsToUnlock) {
            EXPECT_GT(r.engineTiers[0], 0.0f) << r.car << " never reached 100 km/h";
            EXPECT_LT(r.engineTiers[0], cheapest->engineTiers[0]) << r.car;
        }
}

}  // namespace
