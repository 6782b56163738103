/*
 * Drives real cars on a flat ground with one wall and checks what they pass on to the game: crash
 * events, boost button events, and the speed and unit shown. The test writes each car's input
 * directly, runs the simulation, then looks at what its own EventManager listeners counted or at
 * the car's state.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/CarTemplates.h"
#include "game/content/ProceduralMesh.h"
#include "game/core/EventManager.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/core/Strings.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class VehicleEventBindingTest : public testsupport::EngineTest {
  protected:
    // Returns the controller of a fresh instance of template 0, facing +z towards the wall. The
    // role decides whether the car counts as the player's.
    VehicleController* car(game::content::CarRole role, vec3 at) {
        auto* t = game::content::buildCarTemplate(0, role);
        auto* g = instantiate(*t, at, quat(1, 0, 0, 0));
        // these cars are driven by the test, not by the player's controls
        if (auto* p = g->getComponent<PlayerCarInput>()) p->setEnabled(false);
        return g->getComponent<VehicleController>();
    }
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("Flat", [](Scene&) {
            Physics::install();
            auto* g = GameObject::create("Ground");
            auto m = std::make_shared<Mesh>();
            game::content::procedural::addQuadXZ(*m, vec3(0, 0, 200), 200, 600);
            g->addComponent<MeshCollider>()->sharedMesh = m;
            // The wall is 1 thick and centred on z = 80, so its near face is at 79.5, and at 60
            // wide it covers both lanes, x = -10 and x = 10.
            auto* wall = GameObject::create("Wall");
            wall->transform().setPosition({0, 1, 80});
            wall->addComponent<BoxCollider>()->size = {60, 2, 1};
        });
    }
};

TEST_F(VehicleEventBindingTest, HardHitRaisesOnCrashLightTouchDoesNot) {
    std::vector<GameObject*> crashed;
    // Only the address matters, as the key the listener is added under; the value is never read.
    int owner;
    game::EventManager::OnCrash.add(&owner, [&](GameObject* g) { crashed.push_back(g); });
    // The gentle car starts 6 units short of the wall's centre at slight throttle, while the hard
    // one has 80 units to gather speed.
    auto* gentle = car(game::content::CarRole::AI, {-10, 0.2f, 74});
    auto* hard = car(game::content::CarRole::Player, {10, 0.2f, 0});
    gentle->input.throttle = 0.12f;
    hard->input.throttle = 1;
    run(7);
    ASSERT_EQ(crashed.size(), 1u);
    EXPECT_EQ(crashed[0], &hard->gameObject());
    EXPECT_FALSE(hard->noDamageYet);
    EXPECT_TRUE(gentle->noDamageYet);
    EXPECT_GT(gentle->transform().position().z, 75.5f);  // it did reach the wall
}

TEST_F(VehicleEventBindingTest, BoostButtonEventsComeFromThePlayersCarOnly) {
    int downs = 0, ups = 0, owner;
    game::EventManager::OnNitroButtonDown.add(&owner, [&] { ++downs; });
    game::EventManager::OnNitroButtonUp.add(&owner, [&] { ++ups; });
    auto* player = car(game::content::CarRole::Player, {10, 0.2f, 0});
    auto* ai = car(game::content::CarRole::AI, {-10, 0.2f, 0});
    // Both cars get the same input for three steps, so a count of one shows that holding the
    // button does not repeat the event and that the AI car raises none.
    ai->input.boost = player->input.boost = true;
    step(3);
    ai->input.boost = player->input.boost = false;
    step(3);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
}

TEST_F(VehicleEventBindingTest, DisplayedSpeedAndUnitFollowTheGameSettings) {
    auto* c = car(game::content::CarRole::Player, {0, 0.2f, 0});
    c->input.throttle = 1;
    run(3);
    EXPECT_NEAR(c->displayedSpeed(), game::SpeedEquationSolver::GetSpeedToShow(c->groundSpeed()), 1e-3f);
    EXPECT_FLOAT_EQ(c->unitFactor(), 1.0f);
    int miles = 1;
    // The reader refers to a local variable, which is why it is cleared again at the end of the
    // test.
    game::Strings::SetKmOrMphReader([&] { return miles; });
    game::EventManager::KmhOrMph();
    EXPECT_FLOAT_EQ(c->unitFactor(), 0.62f);
    EXPECT_NEAR(c->dashboard().speed, c->displayedSpeed() * 0.62f, 1e-3f);
    game::Strings::SetKmOrMphReader(nullptr);
}

}  // namespace
