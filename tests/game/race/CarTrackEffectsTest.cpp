// What a car leaves on the track: sparks where it strikes a wall, each time it does.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/VehicleController.h"
#include "game/race/CarTrackEffects.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::vec3;

class CarTrackEffectsTest : public testsupport::EngineTest {
  protected:
    GameObject* car = nullptr;
    engine::ParticleSystem* sparks = nullptr;

    // A wall along z at x = 4 and a car body (no wheels, no gravity) beside it at the origin; with
    // `wallIsACar` the "wall" is another car's body instead (a rigid body, its collider a child
    // on the default layer, as the race cars' are).
    void build(bool wallIsACar = false) {
        loadScene("Track", [&](engine::Scene&) {
            engine::Physics::install();
            auto* wall = GameObject::create("Wall");
            wall->transform().setPosition({4.5f, 0.5f, 0});
            auto* face = wallIsACar ? GameObject::create("NonTrigger GO", &wall->transform()) : wall;
            face->addComponent<engine::BoxCollider>()->size = {1, 1.2f, 200};
            if (wallIsACar) {
                auto* rb = wall->addComponent<engine::Rigidbody>();
                rb->mass = 1200;
                rb->useGravity = false;
            }
            car = GameObject::create("Car");
            car->layer = engine::VehicleController::VehicleLayer;
            car->transform().setPosition({0, 0.6f, 0});
            auto* rb = car->addComponent<engine::Rigidbody>();
            rb->mass = 1200;
            rb->useGravity = false;
            auto* body = GameObject::create("Body", &car->transform());
            body->addComponent<engine::BoxCollider>()->size = {1.8f, 1.2f, 4};
            car->addComponent<game::CarTrackEffects>();
        });
        step(1);
        auto* o = GameObject::find("Sparks");
        ASSERT_NE(o, nullptr);
        sparks = o->getComponent<engine::ParticleSystem>();
        ASSERT_NE(sparks, nullptr);
    }
    // Sideways into the wall at `speed` while rolling along it, for `seconds`.
    void push(float speed, float seconds) {
        car->getComponent<engine::Rigidbody>()->setVelocity({speed, 0, 12});
        run(seconds);
    }
    // Back off the wall and let the last sparks die out.
    void pullAway() {
        car->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 0});
        car->transform().setPosition(car->transform().position() - vec3(2, 0, 0));
        car->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 0});
        run(1.0f);
    }
};

TEST_F(CarTrackEffectsTest, EveryStrikeOnAWallThrowsSparksNotOnlyTheFirst) {
    build();
    EXPECT_EQ(sparks->particleCount(), 0);
    for (int strike = 1; strike <= 3; ++strike) {
        SCOPED_TRACE("strike " + std::to_string(strike));
        push(8, 0.45f);
        EXPECT_GT(sparks->particleCount(), 0);
        pullAway();
        EXPECT_EQ(sparks->particleCount(), 0) << "the sparks of a strike die out";
    }
    // another car is dented, not sparked on
    build(true);
    push(8, 0.45f);
    EXPECT_EQ(sparks->particleCount(), 0);
}

TEST_F(CarTrackEffectsTest, ScrapingAlongAWallKeepsThrowingSparksAndABrushDoesNot) {
    build();
    // held against the wall for two seconds: sparks the whole time, not only as it first touched
    push(6, 0.6f);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("after " + std::to_string(0.3f + 0.5f * (i + 1)) + " s against the wall");
        push(3, 0.5f);
        EXPECT_GT(sparks->particleCount(), 0);
    }
    pullAway();
    // drifting onto it at walking pace: no sparks
    push(0.5f, 1.5f);
    EXPECT_EQ(sparks->particleCount(), 0);
}

}  // namespace
