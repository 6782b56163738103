// CarSpecs: tiers spread over a category's range, the saved record dressing the car and setting
// its controller, and a copy's looks staying on that copy.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/data/CarRecords.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageCars.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

// Builds car 0 once per test as a template in a loaded scene. The tests change copies made with
// instantiate(), or check that the template itself stayed as it was.
class CarSpecsTest : public testsupport::EngineTest {
  protected:
    // Set by the scene callback while SetUp() runs. The scene's objects own it, so it is not
    // deleted here.
    engine::GameObject* tmpl = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("Garage", [this](engine::Scene&) {
            tmpl = garage::buildCarTemplateWithSpecs(0, content::CarRole::Player);
        });
    }
    // Gives default records without any selected items; a test fills in the choices it needs.
    static CarsAllData records(int cars) {
        CarsAllData d;
        for (int i = 0; i < cars; ++i) d.cars.emplace_back();
        return d;
    }
};

TEST(CarSpecsTiers, SpreadEvenlyOverTheRange) {
    CarSpecs s;
    s.carEngines.minValue = 100;
    s.carEngines.maxValue = 200;
    s.carEngines.list.resize(5);
    s.carTirePerformances.list.resize(1);  // one item: nothing computed, item 0 is the base
    s.carTirePerformances.minValue = 1;
    s.carTirePerformances.maxValue = 2;
    s.SetTuneUpgradeValues();
    // Five tiers make four steps of (200 - 100) / 4 = 25. The values are what a tier adds to the
    // base, not the total, so tier 0 gives 0 and tier 4 gives 100.
    const float want[] = {0, 25, 50, 75, 100};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(s.GetPerformanceTierValue(tuneTypeEnum::Engine, i), want[i]);
    EXPECT_FLOAT_EQ(s.GetPerformanceTierValue(tuneTypeEnum::Control, 0), 0);
    // A colour has no effect on performance, so its tier value is 0.
    EXPECT_EQ(s.GetPerformanceTierValue(tuneTypeEnum::Color, 1), 0);
    EXPECT_NEAR(SpeedEquationSolver::GetRealSpeed(100 + 100), 193.99f, 0.01f);

    // Rounds to one decimal, with ties going to the even digit: 1.25 becomes 1.2 and not 1.3,
    // while 1.35 becomes 1.4.
    struct {
        double in, out;
    } rounds[] = {{1.0 + 0.25, 1.2}, {1.0 + 0.26, 1.3}, {1.35, 1.4}, {0.04, 0.0}};
    for (auto r : rounds) EXPECT_NEAR(CarSpecs::Round(r.in), r.out, 1e-9) << r.in;
}

TEST_F(CarSpecsTest, SavedItemsSetTheControllerAndTheLooks) {
    auto* car = engine::instantiate(*tmpl);
    auto* specs = car->getComponent<CarSpecs>();
    auto* vc = car->getComponent<engine::VehicleController>();
    ASSERT_TRUE(specs->carBodyMaterial);
    EXPECT_EQ(specs->carName, tmpl->name);
    EXPECT_EQ(specs->carWheelMaterial_FL.size(), 4u);
    EXPECT_EQ(specs->wheelCollider.size(), 4u);

    auto data = records(1);
    // A reference into data, so the later changes through sel are seen by the second
    // SetToSavedTuneItems() call.
    auto& sel = data.cars[0].selectedItemsDict;
    sel[tuneTypeEnum::Engine] = 4;
    sel[tuneTypeEnum::Transmision] = 2;
    sel[tuneTypeEnum::Brake] = 1;
    sel[tuneTypeEnum::Control] = 4;
    sel[tuneTypeEnum::Color] = 2;
    sel[tuneTypeEnum::Decal] = 1;
    specs->SetToSavedTuneItems(data);

    // Item 4 is the last engine tier: base plus the full range is maxValue, which is then
    // converted to a real speed.
    EXPECT_NEAR(vc->topSpeed, SpeedEquationSolver::GetRealSpeed(specs->carEngines.maxValue), 1e-3);
    // Five tiers span four steps, so item 2 adds two of them to the base torque.
    const float torqueStep = (specs->carTransmisions.maxValue - specs->carTransmisions.minValue) / 4;
    EXPECT_NEAR(vc->engineTorque, specs->baseTorque + 2 * torqueStep, 1e-3);
    EXPECT_GT(vc->ABSThreshold, specs->baseBrake);
    for (auto* w : specs->wheelCollider)
        EXPECT_NEAR(w->frictionMultiplier, CarSpecs::Round(specs->carTirePerformances.maxValue), 1e-6);
    EXPECT_EQ(specs->carBodyMaterial->color, specs->carColors.list[2].carColor);
    EXPECT_FALSE(specs->carBodyMaterial->getTexture("_DecalTex").empty());

    sel[tuneTypeEnum::Decal] = 0;  // item 0 has no picture: the old decal goes
    sel[tuneTypeEnum::Engine] = 0;
    // Applied to the same car again, so a lower choice must undo the higher one: engine item 0
    // adds nothing and the speed returns to the base.
    specs->SetToSavedTuneItems(data);
    EXPECT_EQ(specs->carBodyMaterial->getTexture("_DecalTex"), "");
    EXPECT_EQ(specs->carBodyMaterial->getTexture("_DecalTex2"), "");
    EXPECT_NEAR(vc->topSpeed, SpeedEquationSolver::GetRealSpeed(specs->baseSpeed), 1e-3);
}

TEST_F(CarSpecsTest, ColourAndDecalStayOnTheCarTheyAreFor) {
    auto* a = engine::instantiate(*tmpl)->getComponent<CarSpecs>();
    auto* b = engine::instantiate(*tmpl)->getComponent<CarSpecs>();
    // A copy of the value, not a reference; a reference would follow a change of b's material and
    // hide it.
    const engine::vec4 before = b->carBodyMaterial->color;
    a->SetToSavedColor(3);
    a->SetToSavedDeccals(2);
    a->SetToSavedFrontDecals(1);
    EXPECT_EQ(a->carBodyMaterial->color, a->carColors.list[3].carColor);
    EXPECT_NE(a->carBodyMaterial->color, before);
    EXPECT_EQ(b->carBodyMaterial->color, before);
    EXPECT_EQ(b->carBodyMaterial->getTexture("_DecalTex"), "");
    EXPECT_EQ(b->carBodyMaterial->getTexture("_DecalFront"), "");
    // The template's list still starts with the colour an untouched copy wears, so painting one
    // copy did not reach back into the template.
    EXPECT_EQ(tmpl->getComponent<CarSpecs>()->carColors.list[0].carColor, before);
}

}  // namespace
