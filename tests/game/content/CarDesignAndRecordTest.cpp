// The car as designed (game/content) and the car as stored (game/data) live in one program. When
// both were called game::CarData the linker kept one destructor for the two, and the update that
// appends a car record freed the design's strings out of the record: this binary links both and
// runs that merge, so the sanitizer build catches a clash of that kind again.
#include <gtest/gtest.h>

#include "game/content/CarTemplates.h"
#include "game/data/CarRecords.h"
#include "tests/game/data/PlayerDataFixture.h"

namespace {

class CarDesignAndRecordTest : public testdata::PlayerDataTest {};

TEST_F(CarDesignAndRecordTest, AnUpdateThatAddsACarKeepsDesignAndRecordsIntact) {
    // the design side: every shipped car loaded and copied around
    std::vector<game::content::CarDesign> designs;
    for (int i = 0; i < 3; ++i) designs.push_back(game::content::CarDesign::load(i));
    ASSERT_EQ(designs.size(), 3u);

    // the record side: a player of 1.0, then 1.1 ships a third car
    start();
    game::SaveManager::SaveAll();
    quit();
    cars.push_back(testdata::makeCar("GT", 0, {3, 1, 1, 1, 1, 1, 1, 1, 1}));
    version = "1.1";
    useDir();
    start();

    auto records = game::SaveManager::GetCarJsonData();
    ASSERT_EQ(records.cars.size(), 3u);
    EXPECT_EQ(records.cars[2].name, "GT");
    EXPECT_EQ(records.cars[2].GetTuneTypeDict(game::tuneTypeEnum::Engine), (std::vector<int>{1, 0, 0}));
    std::vector<game::CarData> grown = records.cars;
    for (int k = 0; k < 16; ++k) grown.push_back(records.cars[k % 3]);  // reallocations copy and destroy
    EXPECT_EQ(grown.back().name, records.cars[15 % 3].name);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(designs[static_cast<std::size_t>(i)].index, i);
}

}  // namespace
