/*
 * Checks how CarRaceStats counts touches between two cars: none before the start, one for both
 * cars when they meet, and one more after they have parted and met again. The fixture builds
 * box-shaped bodies in an empty scene without gravity. The test then sets positions and speeds by
 * hand and lets the physics run between checks.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"
#include "game/race/CarRaceStats.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace engine;

class CarRaceStatsTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("Stats", [](Scene&) {});
        Physics::install();
        Physics::setGravity(vec3(0));  // bodies that slide where they are pushed
    }
    // A car-shaped body that the stats count as a car.
    game::CarRaceStats* car(vec3 at) {
        auto* go = GameObject::create("Car");
        go->transform().setPosition(at);
        go->addComponent<Rigidbody>()->mass = 1000;
        // The collider sits on a child while the Rigidbody and the stats sit on the parent, so a
        // touch of two hulls has to be credited to the parents.
        auto* hull = GameObject::create("Hull", &go->transform());
        hull->addComponent<BoxCollider>()->size = {1.8f, 1.2f, 4.2f};
        go->addComponent<VehicleController>();
        return go->addComponent<game::CarRaceStats>();
    }
};

TEST_F(CarRaceStatsTest, OneTouchCountsOnceAndOnlyWhileRacing) {
    auto* a = car({0, 1, 0});
    auto* b = car({0, 1, 10});
    // Car b starts at z 10 and a at z 0, so a negative speed closes in. Hulls 4.2 long leave a gap
    // of 5.8, covered at speed 8 in about 0.7 seconds.
    auto push = [&](float speed) { b->getComponent<Rigidbody>()->setVelocity({0, 0, speed}); };
    // before the start nothing counts
    push(-8);
    run(2);
    EXPECT_EQ(a->contacts, 0);
    game::EventManager::RaceStarted();
    // The first push may have left the cars touching or drifting, so both are put back and a is
    // stopped before the counted touch.
    b->transform().setPosition({0, 1, 10});
    a->transform().setPosition({0, 1, 0});
    a->getComponent<Rigidbody>()->setVelocity(vec3(0));
    push(-8);
    run(1.5f);
    EXPECT_EQ(a->contacts, 1);
    EXPECT_EQ(b->contacts, 1);
    // apart, and in again later: a second touch
    a->getComponent<Rigidbody>()->setVelocity(vec3(0));
    // Running for a while with the hulls clear of each other ends the first touch, so the next one
    // counts as new.
    b->transform().setPosition({0, 1, 12});
    push(0);
    run(2);
    push(-8);
    run(2);
    EXPECT_EQ(a->contacts, 2);
    EXPECT_EQ(b->contacts, 2);
}

}  // namespace
