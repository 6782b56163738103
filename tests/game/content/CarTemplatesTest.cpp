/*
 * Checks the cars built from design data in three ways: the object tree and components of each
 * template, the numbers loaded for a design, and how the cars do when the AI drives them.
 * Templates come from buildCarTemplate by car index and role, and instantiate makes copies of
 * them, so one test inspects templates and another what two copies refer to. The driving tests
 * load no scene themselves: each runDriveTest call takes a track, a car and a seed and returns one
 * result to be judged.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/content/CarTemplates.h"
#include "game/content/DriveTest.h"
#include "game/content/TrackData.h"
#include "game/core/DesignData.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class CarTemplatesTest : public testsupport::EngineTest {};

// Matches part anywhere in the material's name and skips empty material slots. The renderer itself
// must exist, since r is used unchecked.
bool hasMaterial(const MeshRenderer* r, const std::string& part) {
    for (auto& m : r->materials)
        if (m && m->name.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(CarTemplatesTest, TemplatesHaveTheStructureTheGameLooksUp) {
    loadScene("Garage", [](Scene&) {});
    const int cars = static_cast<int>(game::content::CarDesign::shippedCars().size());
    ASSERT_GE(cars, 10);
    for (int i = 0; i < cars; ++i)
        for (auto role : {game::content::CarRole::Player, game::content::CarRole::AI}) {
            SCOPED_TRACE(game::content::CarDesign::shippedCars()[static_cast<std::size_t>(i)]);
            GameObject* t = game::content::buildCarTemplate(i, role);
            ASSERT_TRUE(t->isTemplate());
            const bool ai = role == game::content::CarRole::AI;
            EXPECT_EQ(t->tag, ai ? "AICar" : "PlayerCar");
            Transform* body = t->transform().find("Chassis/Body");
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(hasMaterial(body->gameObject().getComponent<MeshRenderer>(), "bodycolor"));
            Transform* bc = t->transform().find("Chassis/ColliderMesh/BodyCollider");
            ASSERT_NE(bc, nullptr);
            EXPECT_EQ(bc->gameObject().tag, ai ? "AICarCollider" : "PlayerCarCollider");
            EXPECT_NE(bc->gameObject().getComponent<MeshCollider>(), nullptr);
            for (const char* path : {"NitroBoost", "Blob Shadow", "CarAudio"})
                EXPECT_NE(t->transform().find(path), nullptr) << path;
            auto* vc = t->getComponent<VehicleController>();
            ASSERT_NE(vc, nullptr);
            for (int w = 0; w < 4; ++w) {
                ASSERT_NE(vc->wheelColliders[w], nullptr);
                ASSERT_NE(vc->wheelModels[w], nullptr);
                EXPECT_TRUE(
                    hasMaterial(vc->wheelModels[w]->gameObject().getComponent<MeshRenderer>(), "wheeltyre"));
            }
            // The four slots above are filled; this count also rules out a fifth wheel collider
            // elsewhere in the tree.
            EXPECT_EQ(t->getComponentsInChildren<WheelCollider>(true).size(), 4u);
            // Holds in both directions: an AI template must have the driver and a player template
            // must not.
            EXPECT_EQ(t->getComponent<AIDriver>() != nullptr, ai);
        }
}

TEST_F(CarTemplatesTest, CarsDifferClearlyAndShowTheSolvedTopSpeed) {
    // Each car is measured against the one before it. After a car showing 180 with torque 300, the
    // next must show more than 200 and have more than 360.
    float lastTop = 0, lastTorque = 0;
    for (int i = 0; i < 3; ++i) {
        auto c = game::content::CarDesign::load(i);
        EXPECT_EQ(c.index, i);
        EXPECT_GT(c.topSpeedShown, lastTop + 20);
        EXPECT_GT(c.engineTorque, lastTorque * 1.2f);
        lastTop = c.topSpeedShown;
        lastTorque = c.engineTorque;
        // the controller's top speed is the real speed whose displayed speed is the design value
        EXPECT_NEAR(VehicleController::defaultSpeedToShow(game::content::realSpeedFromShown(c.topSpeedShown)),
                    c.topSpeedShown, 0.01f);
    }
    // Fixed points of the speed conversion: the display reads below the real speed at 100 and
    // above it at 200, so no single factor could replace the solver.
    EXPECT_NEAR(game::content::realSpeedFromShown(100), 114.64f, 0.01f);
    EXPECT_NEAR(game::content::realSpeedFromShown(200), 193.99f, 0.01f);
    // The list's size is the first index past its end, so this tests the upper bound exactly.
    EXPECT_THROW(
        game::content::CarDesign::load(static_cast<int>(game::content::CarDesign::shippedCars().size())),
        game::ContentError);
    EXPECT_THROW(game::content::CarDesign::load(-1), game::ContentError);
    EXPECT_THROW(game::content::CarDesign::load("Truck"), game::ContentError);
}

TEST_F(CarTemplatesTest, CopiesDriveOnTheirOwn) {
    loadScene("Test", [](Scene&) {});
    GameObject* t = game::content::buildCarTemplate(1, game::content::CarRole::Player);
    GameObject* a = instantiate(*t, vec3(0, 0.2f, 0), quat(1, 0, 0, 0));
    GameObject* b = instantiate(*t, vec3(10, 0.2f, 0), quat(1, 0, 0, 0));
    EXPECT_EQ(a->name, "Coupe(Clone)");
    auto* va = a->getComponent<VehicleController>();
    auto* vb = b->getComponent<VehicleController>();
    for (int w = 0; w < 4; ++w) {
        // Wheel references must be redirected to the copy's own children; if they still pointed
        // into the template, the copies would share one set of wheels.
        EXPECT_TRUE(va->wheelColliders[w]->transform().isChildOf(&a->transform()));
        EXPECT_TRUE(vb->wheelModels[w]->isChildOf(&b->transform()));
    }
}

// Every shipped car, driven by the AI, finishes every shipped track in three seeded runs with no
// checkpoint skipped and without being put back on the road (scripts/drive-test-all.sh also counts
// the times a car had to reverse out).
TEST_F(CarTemplatesTest, AIFinishesEveryTrackWithEveryCar) {
    const int cars = static_cast<int>(game::content::CarDesign::shippedCars().size());
    for (const auto& track : game::content::TrackData::shippedTracks()) {
        const bool jump = !game::content::TrackData::load(track).jumps.empty();
        for (int car = 0; car < cars; ++car) {
            // Start values that the first run replaces on both sides. The final check then fails
            // only if all three seeds gave the same time.
            float fastest = 1e9f, slowest = 0;
            for (std::uint32_t seed = 1; seed <= 3; ++seed) {
                auto r = game::content::runDriveTest(track, car, seed);
                SCOPED_TRACE(r.toJson());
                EXPECT_TRUE(r.finished);
                EXPECT_EQ(r.checkpointsPassed, r.checkpointsTotal);
                EXPECT_EQ(r.checkpointsSkipped, 0);
                EXPECT_EQ(r.timesRecovered, 0);
                if (jump) EXPECT_GT(r.longestAir, 0.15f);
                fastest = std::min(fastest, r.time);
                slowest = std::max(slowest, r.time);
            }
            EXPECT_GT(slowest, fastest) << track << " car " << car << ": the seeds change nothing";
        }
    }
}

TEST_F(CarTemplatesTest, FasterCarsLapFaster) {
    float times[3];
    // All three cars use the same track and seed, so the car is the only thing that differs
    // between the times.
    for (int car = 0; car < 3; ++car) times[car] = game::content::runDriveTest("RacePark_1", car, 3).time;
    EXPECT_LT(times[1], times[0]);
    EXPECT_LT(times[2], times[1]);
    auto a = game::content::runDriveTest("RacePark_2", 2, 7),
         b = game::content::runDriveTest("RacePark_2", 2, 7);
    // Two runs with equal track, car and seed must agree in every field before "wall"; that key
    // and whatever follows it are left out of the comparison.
    EXPECT_EQ(a.toJson().substr(0, a.toJson().find("\"wall\"")),
              b.toJson().substr(0, b.toJson().find("\"wall\"")));
}

}  // namespace
