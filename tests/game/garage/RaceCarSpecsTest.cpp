// A race drives the car the player bought with the tiers and paint saved in the profile.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/progression/ProgressionSetup.h"
#include "game/race/NitroBoost.h"
#include "game/race/RaceSession.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// Starts a race on a profile whose tiers and paint were written beforehand and reads the result
// off the spawned car. The fixture makes a temporary profile directory and loads the player data
// from the shipped content. The test saves its choices for car 1, starts a RaceSession on that
// same car, then compares the controller, wheels, nitro and body material with figures taken from
// the car's own CarSpecs. Saving has to come before the session starts, because the car takes its
// tiers from the profile.
class RaceCarSpecsTest : public testsupport::EngineTest {
  protected:
    std::string dir;
    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-racespecs-XXXXXX";
        dir = mkdtemp(tmpl);
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setContentPath(GATERUSH_CONTENT_DIR);
        ASSERT_TRUE(startPlayerData(GATERUSH_CONTENT_DIR, ""));
        step(2);
    }
    void TearDown() override {
        engine::Prefs::close();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
};

TEST_F(RaceCarSpecsTest, TheRaceCarCarriesTheSavedTiersAndPaint) {
    auto cars = SaveManager::GetCarJsonData();
    // A reference into the local copy: the edits reach the profile only through SaveCarJsonData.
    auto& sel = cars.cars[1].selectedItemsDict;
    sel[tuneTypeEnum::Engine] = 4;
    sel[tuneTypeEnum::Transmision] = 2;
    sel[tuneTypeEnum::Control] = 4;
    sel[tuneTypeEnum::Nitro] = 3;
    sel[tuneTypeEnum::Color] = 2;
    SaveManager::SaveCarJsonData(cars);

    RaceOptions o;
    o.track = "RacePark_1";
    o.car = 1;
    o.autopilot = true;
    o.pilotLevel = 1;
    RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    step(2, 1.0f / 60.0f);
    auto* car = session.playerCar();
    ASSERT_TRUE(car);
    auto* specs = car->getComponent<CarSpecs>();
    auto* vc = car->getComponent<engine::VehicleController>();
    ASSERT_TRUE(specs && vc);
    EXPECT_EQ(specs->id, 1);

    // Engine and Control are saved as tier 4 and compared with maxValue, so 4 must be the top tier
    // of those lists. The other tiers are looked up by index.
    EXPECT_NEAR(vc->topSpeed, SpeedEquationSolver::GetRealSpeed(specs->carEngines.maxValue), 1e-3);
    EXPECT_NEAR(vc->engineTorque, specs->baseTorque + specs->carTransmisions.list[2].torqueDiff, 1e-3);
    // the tyre tier scales each wheel; the controller's rear bias stays on top of it
    const float tyres = static_cast<float>(CarSpecs::Round(specs->carTirePerformances.maxValue));
    for (auto* w : vc->wheelColliders) EXPECT_NEAR(w->frictionMultiplier, tyres, 1e-5);
    EXPECT_GT(vc->rearGripBias, 1.0f);
    auto* nitro = car->getComponentInChildren<NitroBoost>();
    ASSERT_TRUE(nitro);
    EXPECT_NEAR(nitro->maxValue, specs->baseNitroCapacity + specs->carNitros.list[3].capacityDiff, 1e-3);
    // With a zero capacityDiff the check above would pass without any tier applied, so tier 3 must
    // also add something.
    EXPECT_GT(nitro->maxValue, specs->baseNitroCapacity);
    ASSERT_TRUE(specs->carBodyMaterial);
    EXPECT_EQ(specs->carBodyMaterial->color, specs->carColors.list[2].carColor);
}

}  // namespace
