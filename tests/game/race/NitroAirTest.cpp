// The nitro tank's numbers, the air-time count and credit, and the chase camera's wall check.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/core/EventManager.h"
#include "game/race/AirTimeController.h"
#include "game/race/AirTimeDetector.h"
#include "game/race/NitroBoost.h"
#include "game/race/RaceCarCamera.h"
#include "game/race/ScoreManager.h"
#include "tests/support/EngineFixture.h"

namespace {

class NitroTest : public testsupport::EngineTest {
  protected:
    game::NitroBoost* tank = nullptr;
    void makeTank(float start) {
        loadScene("Track", [&](engine::Scene&) {
            tank = engine::GameObject::create("NitroBoost")->addComponent<game::NitroBoost>();
        });
        step(1);  // start: full
        tank->currentNitroValue = start;
    }
};

TEST_F(NitroTest, TankDrainsPausesAndRefillsByItsNumbers) {
    struct Case {
        const char* what;
        float start, hold, after;  // tank at the press, seconds held, seconds after the release
        float expected;
        bool boosting;  // still boosting at the end of the hold
    } cases[] = {
        {"a tank of 10 empties in 0.4 s and the boost stops", 10, 0.6f, 0, 0, false},
        {"a tank of 10.1 stops at empty, not below", 10.1f, 0.6f, 0, 0, false},
        {"released at 20: nothing for 5 s", 20, 0, 4.9f, 20, false},
        {"released at 20: 2 per second after the pause", 20, 0, 10.0f, 30, false},
        {"released at 20: full 15 s after the pause", 20, 0, 20.5f, 50, false},
        {"held 1 s from full drains 25", 50, 1.0f, 0, 25, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        makeTank(c.start);
        if (c.hold > 0) {
            tank->NitroBottonDown();
            run(c.hold);
            EXPECT_EQ(tank->isNitroActive, c.boosting);
        }
        tank->NitroButtonUp();
        run(c.after);
        EXPECT_NEAR(tank->currentNitroValue, c.expected, 0.15f);
    }
}

TEST_F(NitroTest, AnEmptiedTankIsNotUsedUntilPressedAgainAndAirTimeRefillsFiveTimesFaster) {
    makeTank(10);
    tank->NitroBottonDown();
    run(0.5f);
    EXPECT_FALSE(tank->isNitroActive);
    tank->currentNitroValue = 30;  // refilled while still held
    run(0.5f);
    EXPECT_NEAR(tank->currentNitroValue, 30, 0.01f);  // not burnt: the boost stays off
    tank->NitroButtonUp();

    // in the air: no pause, refill x5 (2 + 4 x 2 per second)
    for (int i = 0; i < 50; ++i) {
        tank->AirTimeBonus(0.02f);
        step(1);
    }
    EXPECT_NEAR(tank->currentNitroValue, 40, 0.3f);
}

// The detector's state is set by hand: the controller's count, text and credit follow it.
class AirTimeTest : public testsupport::EngineTest {
  protected:
    game::AirTimeController* air = nullptr;
    game::AirTimeDetector* detector = nullptr;
    game::ScoreManager* score = nullptr;
    void build() {
        loadScene("Track", [&](engine::Scene&) {
            auto* rm = engine::GameObject::create("RaceManager");
            rm->tag = "RaceManager";
            score = rm->addComponent<game::ScoreManager>();
            auto* car = engine::GameObject::create("Car");
            detector = car->addComponent<game::AirTimeDetector>();
            detector->setEnabled(false);  // no physics here: the test flies the car
            air = engine::GameObject::create("AirTimeController")->addComponent<game::AirTimeController>();
        });
        step(1);
        game::EventManager::CarLoaded(&detector->gameObject());
        game::EventManager::RaceStarted();
    }
    void fly(float seconds, bool crash = false) {
        detector->carAirState = game::CarAirState::StartedFlying;
        step(1);
        detector->carAirState = game::CarAirState::Flying;
        run(seconds);
        if (crash) {
            detector->carAirState = game::CarAirState::FlyingCrashed;
            step(1);
        }
        detector->carAirState = game::CarAirState::OnGround;
        step(1);
    }
};

TEST_F(AirTimeTest, FlightsAreCreditedAfterLandingChainedOrLostInACrash) {
    float flew = 0;
    auto quest = [&](float s) { flew = s; };
    game::EventManager::OnFlyTime_Quest.add(this, quest);
    build();
    fly(1.2f);
    run(2.0f);
    EXPECT_EQ(score->AirTimeTotal(), 0);  // still on show
    run(0.4f);
    EXPECT_NEAR(score->AirTimeTotal(), 1.2f, 0.03f);
    EXPECT_NEAR(flew, 1.2f, 0.03f);
    ASSERT_EQ(air->jumps.size(), 1u);
    EXPECT_TRUE(air->jumps[0].credited);

    // two flights within 2 s of landing add up and are credited once
    fly(0.5f);
    run(1.0f);
    fly(0.5f);
    run(2.5f);
    EXPECT_NEAR(score->AirTimeTotal(), 2.2f, 0.05f);

    // a crashed flight credits nothing and shows red
    fly(1.2f, true);
    run(3.0f);
    EXPECT_NEAR(score->AirTimeTotal(), 2.2f, 0.05f);
    EXPECT_TRUE(air->jumps.back().crashed);
    EXPECT_FALSE(air->jumps.back().credited);

    // 0.08 s: credited, but no quest event
    flew = 0;
    fly(0.08f);
    run(2.5f);
    EXPECT_NEAR(score->AirTimeTotal(), 2.28f, 0.05f);
    EXPECT_EQ(flew, 0);
    game::EventManager::OnFlyTime_Quest.remove(this);
}

// A car beside a wall: the chase camera's goal lies behind the wall, the camera stays in front.
class CameraTest : public testsupport::EngineTest {};

TEST_F(CameraTest, TheChaseViewIsPulledInFrontOfAWallAndMovesSmoothlyOnOpenGround) {
    game::RaceCarCamera* rc = nullptr;
    engine::GameObject* car = nullptr;
    loadScene("Track", [&](engine::Scene&) {
        engine::Physics::install();
        auto* ground = engine::GameObject::create("Ground");
        auto* g = ground->addComponent<engine::BoxCollider>();
        g->size = {400, 1, 400};
        ground->transform().setPosition({0, -0.5f, 0});
        car = engine::GameObject::create("Car");
        car->transform().setPosition({0, 0.5f, 0});
        auto* rb = car->addComponent<engine::Rigidbody>();
        rb->useGravity = false;
        car->addComponent<engine::BoxCollider>()->size = {1.8f, 1, 4};
        auto* camGO = engine::GameObject::create("RaceMainCamera");
        camGO->addComponent<engine::Camera>();
        rc = camGO->addComponent<game::RaceCarCamera>();
    });
    step(1);
    game::EventManager::CarLoaded(car);
    run(2.0f, 1.0f / 60.0f);
    // settled behind the car along its heading, height above it
    const auto p = rc->transform().position();
    EXPECT_NEAR(p.z, -6.0f, 0.5f);
    EXPECT_NEAR(p.y, 2.5f, 0.5f);

    // moving forward: no frame moves the camera further than the car went plus the follow's slack
    auto* rb = car->getComponent<engine::Rigidbody>();
    rb->setVelocity({0, 0, 20});
    auto last = rc->transform().position();
    float worst = 0;
    for (int i = 0; i < 120; ++i) {
        step(1, 1.0f / 60.0f);
        auto now = rc->transform().position();
        worst = std::max(worst, glm::length(now - last));
        last = now;
    }
    EXPECT_LT(worst, 20.0f / 60.0f * 2.0f);

    // a wall across the road behind the car: the camera stops in front of it
    rb->setVelocity({0, 0, 0});
    const float carZ = car->transform().position().z;
    auto* wall = engine::GameObject::create("Wall");
    wall->addComponent<engine::BoxCollider>()->size = {40, 15, 1};
    wall->transform().setPosition({0, 7, carZ - 3.0f});
    for (int i = 0; i < 30; ++i) {
        step(1, 1.0f / 60.0f);
        EXPECT_GT(rc->transform().position().z, carZ - 2.5f) << "frame " << i;
    }
}

}  // namespace
