// The cars' looks: every class's body has its windows, lamps and open wheel arches, and each
// copy's tail lamps light only while that copy brakes.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/CarBody.h"
#include "game/content/CarLights.h"
#include "game/content/CarTemplates.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using game::content::CarLights;

namespace {

class CarLooksTest : public testsupport::EngineTest {};

TEST_F(CarLooksTest, EveryBodyHasWindowsLampsAndOpenArches) {
    std::set<std::string> shapes;
    const auto cars = game::content::CarDesign::shippedCars();
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        const auto d = game::content::CarDesign::load(i);
        SCOPED_TRACE(d.name);
        shapes.insert(d.bodyShape);
        const auto mesh = game::content::buildCarBodyMesh(d);
        ASSERT_EQ(mesh->subMeshes.size(), 5u);
        for (const auto& s : mesh->subMeshes) EXPECT_FALSE(s.indices.empty());
        // over each axle the body stays above the wheel's top, so the side shows the wheel
        for (float axle : {-0.5f * d.wheelBase, 0.5f * d.wheelBase}) {
            float lowest = 1e9f;
            for (const auto& s : mesh->subMeshes)
                for (auto idx : s.indices) {
                    const vec3& p = mesh->positions[idx];
                    // Only vertices within half a wheel radius of the axle, measured along the
                    // car, count: a 0.34 m wheel looks 0.17 m each way, and the lowest vertex
                    // found there must be above 0.68 m.
                    if (std::abs(p.z - axle) < 0.5f * d.wheelRadius) lowest = std::min(lowest, p.y);
                }
            EXPECT_GT(lowest, 2.0f * d.wheelRadius) << "axle at " << axle;
        }
        for (const auto& p : mesh->positions) {
            EXPECT_LE(std::abs(p.x), d.width * 0.5f + 1e-3f);
            EXPECT_LE(std::abs(p.z), d.length * 0.5f + 0.05f);
        }
    }
    EXPECT_GE(shapes.size(), 5u) << "the classes share too few body shapes";
}

TEST_F(CarLooksTest, TailLampsLightOnlyOnTheCopyThatBrakes) {
    GameObject *a = nullptr, *b = nullptr;
    loadScene("Lamps", [&](Scene&) {
        auto* t = game::content::buildCarTemplate(0, game::content::CarRole::Player);
        a = instantiate(*t, vec3(0, 0, 0), quat(1, 0, 0, 0));
        b = instantiate(*t, vec3(10, 0, 0), quat(1, 0, 0, 0));
    });
    // Returns the copy's own material pointer, not just its color, so the caller can tell shared
    // from separate lamps. A body without such a material gives an empty pointer, which the ASSERT
    // below stops before color is read.
    auto tail = [](GameObject* car) {
        for (auto& m :
             car->transform().find("Chassis/Body")->gameObject().getComponent<MeshRenderer>()->materials)
            if (m->name.find("_taillight") != std::string::npos) return m;
        return std::shared_ptr<Material>();
    };
    ASSERT_TRUE(tail(a) && tail(b));
    // Compares pointers: both copies come from one template, and a material shared between them
    // would light both cars at once.
    ASSERT_NE(tail(a), tail(b));
    auto* braking = a->getComponent<VehicleController>();
    DrivingInput in;
    // The hook is asked per controller and reads in by reference, so changing in.brake between
    // steps is enough. Every controller except a's has its brake forced to 0.
    PlayerCarInput::source() = [&](const VehicleController& c) {
        DrivingInput i = in;
        if (&c != braking) i.brake = 0;
        return i;
    };
    step(2);
    EXPECT_EQ(tail(a)->color, CarLights::kTailOff);
    in.brake = 1.0f;
    step(2);
    EXPECT_EQ(tail(a)->color, CarLights::kTailOn);
    EXPECT_EQ(tail(b)->color, CarLights::kTailOff);
    in.brake = 0.0f;
    step(2);
    EXPECT_EQ(tail(a)->color, CarLights::kTailOff);
    // The hook is static and its lambda refers to locals of this test, so it must be cleared
    // before they go. No ASSERT stands after the hook is set, so a failed check cannot skip this
    // line.
    PlayerCarInput::source() = nullptr;
}

}  // namespace
