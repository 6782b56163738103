// Opponents are garage cars too: each carries CarSpecs for its own car at the first item of every
// category, with its slot's paint, and races the same whatever the player saved for that car.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Material.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ai/RaceOpponents.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/progression/ProgressionSetup.h"
#include "game/race/NitroBoost.h"
#include "game/race/RaceSession.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// Each test gets a temporary folder of its own for player data, so garage choices saved by one
// test cannot reach another. opponents() runs a race and keeps only the numbers to compare, which
// lets two races be held side by side.
class OpponentSpecsTest : public testsupport::EngineTest {
  protected:
    std::string dir;
    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-opponentspecs-XXXXXX";
        // mkdtemp fills in the XXXXXX in place and creates the folder, so the template has to be a
        // writable array and not a string literal.
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setContentPath(GATERUSH_CONTENT_DIR);
        // Both paths are set before the player data starts, so that it uses the temporary folder.
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(startPlayerData(GATERUSH_CONTENT_DIR, ""));
        step(2);
        installOpponents();
    }
    void TearDown() override {
        // The preferences are closed before their folder is deleted, so no open store is left
        // working on removed files.
        engine::Prefs::close();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // Plain values and no pointers, because the session is local to opponents() and its cars need
    // not outlive it.
    struct Seen {
        float topSpeed, torque, tank;
        engine::vec4 paint;
    };
    // The AI cars of an AI Race on RacePark_1 (Hatch, Hatch, Coupe, GT), by slot name order.
    std::map<std::string, Seen> opponents() {
        RaceOptions o;
        o.track = "RacePark_1";
        o.gameType = GameTypes::AIRace;
        o.autopilot = true;
        o.pilotLevel = 5;
        RaceSession session(o);
        std::string error;
        EXPECT_TRUE(session.start(error)) << error;
        step(2, 1.0f / 60.0f);
        std::map<std::string, Seen> out;
        // Part of the map key, since two cars are called Hatch: the keys become 0 Hatch, 1 Hatch,
        // 2 Coupe and 3 GT. Without the number the second Hatch would replace the first.
        int n = 0;
        for (auto* car : engine::GameObject::findGameObjectsWithTag("AICar")) {
            auto* specs = car->getComponent<CarSpecs>();
            auto* vc = car->getComponent<engine::VehicleController>();
            auto* tank = car->getComponentInChildren<NitroBoost>();
            EXPECT_TRUE(specs && vc && tank) << car->name;
            // The expectation above does not stop the test, so this guards the dereferences below.
            // A skipped car takes no number and shows up as a count below four in the caller.
            if (!specs || !vc || !tank) continue;
            // An object called Hatch(Clone) is cut to Hatch. Without the mark, find gives npos and
            // substr keeps the whole name.
            EXPECT_EQ(specs->carName, car->name.substr(0, car->name.find("(Clone)")));
            EXPECT_FALSE(specs->dressFromProfile);
            EXPECT_EQ(specs->carSelectedEngine, 0);
            EXPECT_EQ(specs->carSelectedNitro, 0);
            EXPECT_EQ(specs->carSelectedColor, 0);
            // its own car's first tank, as a player on that car starts with
            EXPECT_FLOAT_EQ(tank->maxValue, specs->baseNitroCapacity);
            EXPECT_FLOAT_EQ(tank->refillValue, specs->baseNitroRefillValue);
            EXPECT_TRUE(specs->carBodyMaterial) << car->name;
            if (!specs->carBodyMaterial) continue;
            EXPECT_EQ(specs->carBodyMaterial->color, specs->carColors.list[0].carColor) << "the slot's paint";
            out[std::to_string(n++) + " " + specs->carName] = {vc->topSpeed, vc->engineTorque, tank->maxValue,
                                                               specs->carBodyMaterial->color};
        }
        return out;
    }
};

TEST_F(OpponentSpecsTest, OpponentsCarryTheirCarsFirstItemsWhateverThePlayerSaved) {
    const auto plain = opponents();
    // Asserted because at() throws on a missing key, and the keys below exist only when all four
    // cars were recorded.
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_FLOAT_EQ(plain.at("2 Coupe").tank, 60);
    EXPECT_FLOAT_EQ(plain.at("3 GT").tank, 70);
    EXPECT_NE(plain.at("0 Hatch").paint, plain.at("1 Hatch").paint) << "each slot its own paint";

    // the player tunes and paints the same cars in the garage
    auto cars = SaveManager::GetCarJsonData();
    for (auto& car : cars.cars) {
        // All three choices move off item 0, so an opponent that took its items from the save
        // would already fail the index checks inside opponents().
        car.selectedItemsDict[tuneTypeEnum::Engine] = 4;
        car.selectedItemsDict[tuneTypeEnum::Nitro] = 3;
        car.selectedItemsDict[tuneTypeEnum::Color] = 2;
    }
    // cars is a local copy, so the new choices can reach the second race only through this save.
    SaveManager::SaveCarJsonData(cars);
    const auto tuned = opponents();
    ASSERT_EQ(tuned.size(), 4u);
    for (auto& [slot, seen] : plain) {
        SCOPED_TRACE(slot);
        EXPECT_FLOAT_EQ(tuned.at(slot).topSpeed, seen.topSpeed);
        EXPECT_FLOAT_EQ(tuned.at(slot).torque, seen.torque);
        EXPECT_FLOAT_EQ(tuned.at(slot).tank, seen.tank);
        EXPECT_EQ(tuned.at(slot).paint, seen.paint);
    }
}

}  // namespace
