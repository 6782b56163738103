#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "engine/vehicle/RacingLine.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

VehicleController* makeCar(vec3 pos, float topSpeed = 180, float torque = 400) {
    auto* root = GameObject::create("Car");
    root->transform().setPosition(pos);
    auto* rb = root->addComponent<Rigidbody>();
    rb->mass = 1200;
    rb->centerOfMass = {0, -0.2f, 0};
    auto* chassis = GameObject::create("Chassis", &root->transform());
    chassis->transform().setLocalPosition({0, 0.2f, 0});
    chassis->addComponent<BoxCollider>()->size = {1.8f, 0.8f, 4.2f};
    auto* c = root->addComponent<VehicleController>();
    c->topSpeed = topSpeed;
    c->engineTorque = torque;
    const vec3 at[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
    for (int i = 0; i < 4; ++i) {
        auto* w = GameObject::create("Wheel" + std::to_string(i), &root->transform());
        w->transform().setLocalPosition(at[i]);
        c->wheelColliders[i] = w->addComponent<WheelCollider>();
    }
    return c;
}

class VehicleTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("Drive", [](Scene&) {});
        Physics::install();
        // a triangle floor: what the tracks are made of, and exact for wheel rays
        auto* g = GameObject::create("Ground");
        auto m = std::make_shared<Mesh>();
        m->positions = {{-200, 0, -500}, {200, 0, -500}, {200, 0, 3500}, {-200, 0, 3500}};
        m->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
        g->addComponent<MeshCollider>()->sharedMesh = m;
    }
    // Seconds of full throttle to a displayed 100 km/h (or -1), and the top displayed speed.
    std::pair<float, float> sprint(VehicleController* c, float seconds) {
        c->input.throttle = 1;
        float to100 = -1, top = 0;
        for (float t = 0; t < seconds; t += 0.02f) {
            step(1);
            top = std::max(top, c->displayedSpeed());
            if (to100 < 0 && c->displayedSpeed() >= 100) to100 = t;
        }
        return {to100, top};
    }
};

TEST_F(VehicleTest, TopSpeedShownMatchesTheSpeedEquation) {
    auto* c = makeCar({0, 0.6f, 0}, 150);
    auto [to100, top] = sprint(c, 40);
    ASSERT_GT(to100, 0);
    EXPECT_NEAR(top, VehicleController::defaultSpeedToShow(150), 1.0f);
    EXPECT_EQ(c->currentGear(), c->totalGears - 1);
    // the wheels stand on the ground and the car went straight
    EXPECT_TRUE(c->isGrounded());
    EXPECT_NEAR(c->transform().position().x, 0.0f, 1.0f);
}

TEST_F(VehicleTest, MoreEngineOrTransmissionIsQuicker) {
    struct Row {
        float top, torque;
    };
    const Row rows[] = {{150, 350}, {150, 550}, {200, 350}};
    float times[3], tops[3];
    for (int i = 0; i < 3; ++i) {
        Engine::reset();
        SetUp();
        auto* c = makeCar({0, 0.6f, 0}, rows[i].top, rows[i].torque);
        auto r = sprint(c, 30);
        times[i] = r.first;
        tops[i] = r.second;
        ASSERT_GT(times[i], 0) << i;
    }
    EXPECT_LT(times[1], times[0]);  // more torque: faster to 100
    EXPECT_LT(times[2], times[0]);  // more engine: faster to 100
    EXPECT_GT(tops[2], tops[0] + 50);
}

TEST_F(VehicleTest, SteeringBrakingAndReverse) {
    auto* c = makeCar({0, 0.6f, 0});
    c->input.throttle = 1;
    run(4);
    float v = c->forwardSpeed();
    ASSERT_GT(v, 60);
    c->input = {};
    c->input.steer = 1;  // right is +x
    c->input.throttle = 0.5f;
    run(1);
    EXPECT_GT(c->transform().position().x, 1.0f);
    c->input = {};
    c->input.brake = 1;
    float before = c->forwardSpeed();
    run(1);
    EXPECT_GT((before - c->forwardSpeed()) / 3.6f, 6.0f);  // m/s lost in one second of braking
    EXPECT_TRUE(c->dashboard().ABS);
    run(6);  // stops, then the held brake backs it up
    EXPECT_EQ(c->currentGear(), -1);
    EXPECT_LT(c->forwardSpeed(), -5.0f);
    EXPECT_EQ(c->dashboard().gear, -1);
}

TEST_F(VehicleTest, ThrottleDrivesOffUphillFromARollBack) {
    // grades the car faces when it is handed control at a standstill (a start line on a hill)
    for (float grade : {0.0f, 0.04f, 0.10f}) {
        Engine::reset();
        loadScene("Hill", [](Scene&) {});
        Physics::install();
        auto* g = GameObject::create("Slope");
        auto m = std::make_shared<Mesh>();
        m->positions = {{-200, -500 * grade, -500},
                        {200, -500 * grade, -500},
                        {200, 3500 * grade, 3500},
                        {-200, 3500 * grade, 3500}};
        m->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
        g->addComponent<MeshCollider>()->sharedMesh = m;
        auto* c = makeCar({0, 0.6f, 0});
        c->canControl = false;
        run(2);  // rolls back a little while it waits
        c->canControl = true;
        c->input.throttle = 1;
        run(4);
        EXPECT_GT(c->forwardSpeed(), 20.0f) << "grade " << grade;
    }
}

TEST_F(VehicleTest, NoControlOrNoEngineNoDrive) {
    auto* c = makeCar({0, 0.6f, 0});
    c->canControl = false;
    c->input.throttle = 1;
    run(2);
    EXPECT_LT(c->speed(), 2.0f);
    c->canControl = true;
    c->KillOrStartEngine();
    run(2);
    EXPECT_LT(c->speed(), 2.0f);
    EXPECT_TRUE(c->dashboard().neutral);
    c->KillOrStartEngine();
    run(2);
    EXPECT_GT(c->speed(), 20.0f);
}

TEST_F(VehicleTest, NitroSignalsAndHigherTopSpeed) {
    auto* c = makeCar({0, 0.6f, 0}, 120);
    int downs = 0, ups = 0;
    auto s1 = c->onNitroButtonDown.subscribe([&] { ++downs; });
    auto s2 = c->onNitroButtonUp.subscribe([&] { ++ups; });
    auto [t, top] = sprint(c, 20);
    EXPECT_NEAR(top, VehicleController::defaultSpeedToShow(120), 1.0f);
    c->input.boost = true;
    run(8);
    EXPECT_EQ(downs, 1);
    EXPECT_TRUE(c->isBoosting());
    EXPECT_NEAR(c->speed(), 120 * c->nitroTopSpeedMultiplier, 2.0f);
    c->input.boost = false;
    step(1);
    EXPECT_EQ(ups, 1);
    c->nitroAvailable = false;  // an empty tank: the button still reports, the car does not boost
    c->input.boost = true;
    step(2);
    EXPECT_EQ(downs, 2);
    EXPECT_FALSE(c->isBoosting());
}

TEST_F(VehicleTest, HardHitCrashesLightTouchDoesNot) {
    auto* wall = GameObject::create("Wall");
    wall->transform().setPosition({0, 1, 60});
    wall->addComponent<BoxCollider>()->size = {40, 2, 1};
    auto* c = makeCar({0, 0.6f, 0});
    int crashes = 0;
    GameObject* who = nullptr;
    auto sub = c->onCrash.subscribe([&](GameObject* g) { ++crashes, who = g; });

    // creep into the wall
    c->transform().setPosition({0, 0.6f, 55});
    c->input.throttle = 0.15f;
    run(4);
    EXPECT_EQ(crashes, 0);
    EXPECT_TRUE(c->noDamageYet);

    c->transform().setPosition({0, 0.6f, 0});
    c->rigidbody()->setVelocity({0, 0, 0});
    c->input.throttle = 1;
    run(5);
    EXPECT_GE(crashes, 1);
    EXPECT_EQ(who, &c->gameObject());
    EXPECT_FALSE(c->noDamageYet);
}

TEST_F(VehicleTest, CloneKeepsItsOwnWheels) {
    auto* c = makeCar({0, 0.6f, 0});
    auto* copy = instantiate(c->gameObject(), vec3(10, 0.6f, 0), quat(1, 0, 0, 0));
    auto* cc = copy->getComponent<VehicleController>();
    ASSERT_NE(cc, nullptr);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(cc->wheelColliders[i], nullptr);
        EXPECT_TRUE(cc->wheelColliders[i]->transform().isChildOf(&copy->transform()));
    }
    cc->input.throttle = 1;
    run(2);
    EXPECT_GT(cc->speed(), 20);
    EXPECT_LT(c->speed(), 2);
}

TEST_F(VehicleTest, AIDriverFollowsALoopAndGetsUnstuck) {
    // a 60 m radius circle
    auto* lineObj = GameObject::create("Line");
    auto* line = lineObj->addComponent<RacingLine>();
    for (int i = 0; i < 180; ++i) {
        float a = i * 2 * 3.14159265f / 180;
        line->points.push_back({60 * std::sin(a), 0, 60 - 60 * std::cos(a)});
    }
    line->halfWidths.assign(180, 5);
    line->rebuild();
    auto* c = makeCar({0, 0.6f, 0});
    auto* ai = c->gameObject().addComponent<AIDriver>();
    run(30);
    // still on the circle, and it went round more than once
    vec3 p = c->transform().position();
    EXPECT_NEAR(glm::length(vec3(p.x, 0, p.z - 60)), 60.0f, 6.0f);
    EXPECT_GT(c->speed(), 40);
    EXPECT_EQ(ai->timesStuck, 0);

    // nose against a wall across the road: it backs out and drives on
    auto* wall = GameObject::create("Block");
    c->rigidbody()->setVelocity(vec3(0));
    c->transform().setPositionAndRotation({0, 0.6f, 0}, quat(1, 0, 0, 0));
    wall->transform().setPosition({0, 1, 4});
    wall->addComponent<BoxCollider>()->size = {6, 2, 1};
    run(3);
    EXPECT_GE(ai->timesStuck, 1);
    destroy(wall);
    run(8);
    EXPECT_GT(c->forwardSpeed(), 20);
    EXPECT_LE(ai->timesStuck, 3);
}

}  // namespace

namespace {
TEST_F(VehicleTest, PlayerControlsDriveUnlessTheAutopilotIs) {
    auto* c = makeCar({0, 0.6f, 0});
    c->gameObject().addComponent<PlayerCarInput>();
    PlayerCarInput::source() = [](const VehicleController& v) {
        DrivingInput in;
        in.throttle = 1;
        in.steer = v.useAccelerometerForSteer ? 0.5f : 0.0f;
        return in;
    };
    run(2);
    EXPECT_GT(c->forwardSpeed(), 20);
    EXPECT_FLOAT_EQ(c->input.throttle, 1);
    // without a source: the on-screen buttons and keys
    PlayerCarInput::source() = nullptr;
    DrivingControls::setButton(DrivingControls::Button::Brake, true);
    step(1);
    EXPECT_FLOAT_EQ(c->input.throttle, 0);
    EXPECT_FLOAT_EQ(c->input.brake, 1);
    DrivingControls::releaseAll();
    auto* line = GameObject::create("Line")->addComponent<RacingLine>();
    line->points = {{0, 0, 0}, {0, 0, 1000}, {5, 0, 1500}, {-5, 0, 500}};
    line->rebuild();
    auto* ai = c->gameObject().addComponent<AIDriver>();
    step(2);
    EXPECT_EQ(c->input.steer, ai->lastInput.steer);  // the autopilot's input, not the player's
}
}  // namespace

namespace {

// Counts touches with other cars.
struct CarTouches : engine::Component {
    int touches = 0;
    void onCollisionEnter(const Collision& c) override {
        if (c.gameObject && c.gameObject->transform().root()->gameObject().getComponent<VehicleController>())
            ++touches;
    }
};

class PackTest : public VehicleTest {
  protected:
    RacingLine* line = nullptr;
    void SetUp() override {
        VehicleTest::SetUp();
        line = GameObject::create("Line")->addComponent<RacingLine>();
        for (int i = 0; i <= 600; ++i) line->points.push_back({0, 0, 5.0f * static_cast<float>(i)});
        line->halfWidths.assign(line->points.size(), 7);
        line->closed = false;
        line->rebuild();
    }
    // A slow car 30 m up the road and a quick one behind it, both driven.
    std::pair<VehicleController*, VehicleController*> slowAndQuick(bool pack) {
        auto* slow = makeCar({0, 0.6f, 40}, 70);
        auto* quick = makeCar({0, 0.6f, 10}, 180);
        for (auto* c : {slow, quick}) {
            auto* ai = c->gameObject().addComponent<AIDriver>();
            ai->racePack = pack;
            ai->useBoost = false;
        }
        return {slow, quick};
    }
};

TEST_F(PackTest, BrakesForASlowerCarAndPassesItOnTheSideWithRoom) {
    auto [slow, quick] = slowAndQuick(true);
    auto* touches = quick->gameObject().addComponent<CarTouches>();
    run(30);
    EXPECT_GT(quick->transform().position().z, slow->transform().position().z + 20) << "it got past";
    EXPECT_EQ(touches->touches, 0) << "and never touched the slow car";
    EXPECT_LT(std::abs(quick->transform().position().x), 6.0f) << "on the road";
}

TEST_F(PackTest, WithoutLookingOutItRunsIntoTheCarAhead) {
    auto [slow, quick] = slowAndQuick(false);
    auto* touches = quick->gameObject().addComponent<CarTouches>();
    run(20);
    EXPECT_GT(touches->touches, 0);
}

TEST_F(PackTest, PlannedSpeedFollowsATopSpeedChangedMidRace) {
    auto* c = makeCar({0, 0.6f, 10}, 180);
    auto* ai = c->gameObject().addComponent<AIDriver>();
    ai->useBoost = false;
    run(8);
    EXPECT_GT(ai->plannedSpeed(), 150.0f / 3.6f);
    c->topSpeed = 90;  // what the AI speed limiter does at a checkpoint
    run(0.1f);
    EXPECT_LE(ai->plannedSpeed(), 90.0f / 3.6f + 0.01f);
    run(8);
    EXPECT_LT(c->speed(), 100.0f);
    c->topSpeed = 180;
    run(0.1f);
    EXPECT_GT(ai->plannedSpeed(), 150.0f / 3.6f);
}

// The speedometer reads the speed over the ground: a falling car shows only its speed along it.
TEST_F(VehicleTest, SpeedShownIsGroundSpeed) {
    auto* c = makeCar({0, 200, 0});
    step(1);
    c->rigidbody()->setVelocity({0, -60, 10});
    step(1);
    ASSERT_FALSE(c->isGrounded());
    const float along = glm::length(vec2(c->rigidbody()->velocity().x, c->rigidbody()->velocity().z)) * 3.6f;
    EXPECT_NEAR(c->groundSpeed(), along, 0.5f);
    EXPECT_NEAR(c->displayedSpeed(), VehicleController::defaultSpeedToShow(along), 1.0f);
    EXPECT_GT(c->speed(), 200.0f);  // the body itself is fast
}

}  // namespace

namespace {
// Cars on a road made the way the tracks make it (short pieces, each reaching one span into the
// next, walls as pieces of their own across the road's width, a ground sheet and a slab under
// it) drive exactly alike whether wheel rays and ground rays find what they meet through the
// physics library's trees or through the grids standing in for them: the same objects, in the
// same order (the first of two equal hits wins), and no object passed over that could be hit.
class WheelRayGridTest : public testsupport::EngineTest {
  protected:
    static std::shared_ptr<Mesh> piece(int from, int to, float width, float y0, bool walls) {
        auto m = std::make_shared<Mesh>();
        m->subMeshes.resize(1);
        auto& idx = m->subMeshes[0].indices;
        const float span = 3.7f;
        for (int k = from; k < to; ++k) {
            // a gently rolling, banked road: each span a plane of its own
            auto at = [&](int i, float side) {
                return vec3(side + 0.3f * std::sin(i * 0.9f), y0 + 0.25f * std::sin(i * 0.6f) + side * 0.02f,
                            i * span);
            };
            const auto base = static_cast<std::uint32_t>(m->positions.size());
            if (walls)
                for (float side : {-width, width}) {
                    const auto b = static_cast<std::uint32_t>(m->positions.size());
                    m->positions.insert(m->positions.end(),
                                        {at(k, side), at(k + 1, side), at(k, side) + vec3(0, 1.2f, 0),
                                         at(k + 1, side) + vec3(0, 1.2f, 0)});
                    idx.insert(idx.end(), {b, b + 2, b + 1, b + 1, b + 2, b + 3});
                }
            else {
                m->positions.insert(m->positions.end(),
                                    {at(k, -width), at(k, width), at(k + 1, -width), at(k + 1, width)});
                idx.insert(idx.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
            }
        }
        return m;
    }

    std::vector<std::uint32_t> run(bool trees) {
        engine::Engine::reset();
        loadScene("Wheel rays", [](Scene&) {});
        Physics::install();
        Physics::setTreeQueries(trees);
        for (int start = 0; start < 60; start += 6) {
            GameObject::create("Road")->addComponent<MeshCollider>()->sharedMesh =
                piece(start, std::min(60, start + 6) + 1, 7, 0, false);
            GameObject::create("Walls")->addComponent<MeshCollider>()->sharedMesh =
                piece(start, std::min(60, start + 6), 7, 0, true);
        }
        auto* ground = GameObject::create("Ground");
        auto sheet = std::make_shared<Mesh>();
        sheet->positions = {
            {-400, -0.45f, -400}, {400, -0.45f, -400}, {400, -0.45f, 600}, {-400, -0.45f, 600}};
        sheet->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
        ground->addComponent<MeshCollider>()->sharedMesh = sheet;
        auto* slab = ground->addComponent<BoxCollider>();
        slab->size = {800, 20, 1000};
        slab->center = {0, -10.5f, 100};
        std::vector<VehicleController*> cars;
        for (int i = 0; i < 3; ++i) {
            cars.push_back(makeCar({-3.0f + 3.0f * i, 1.0f, 6.0f + 5.0f * i}, 150, 300 + 60.0f * i));
            cars.back()->input.throttle = 1;
        }
        std::vector<std::uint32_t> out;
        auto add = [&](float f) {
            std::uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            out.push_back(u);
        };
        for (int s = 0; s < 400; ++s) {
            for (int i = 0; i < 3; ++i) cars[i]->input.steer = 0.4f * std::sin(s * 0.03f + i);
            step(1);
            for (auto* c : cars) {
                const vec3 p = c->transform().position(), v = c->rigidbody()->velocity();
                for (float f : {p.x, p.y, p.z, v.x, v.y, v.z}) add(f);
                // a ground ray as the air time detector casts it: from inside the car, down
                RaycastHit hit;
                add(Physics::raycast(p + vec3(0, 0.5f, 0), vec3(0, -1, 0), hit, 1.5f,
                                     Physics::DefaultRaycastLayers, QueryTriggers::Ignore, c->rigidbody())
                        ? hit.distance
                        : -1.0f);
            }
        }
        return out;
    }
};

TEST_F(WheelRayGridTest, CarsDriveAsWithTheTreesToTheBit) {
    const auto trees = run(true), grids = run(false);
    ASSERT_EQ(trees.size(), grids.size());
    std::size_t first = trees.size();
    for (std::size_t i = 0; i < trees.size() && first == trees.size(); ++i)
        if (trees[i] != grids[i]) first = i;
    EXPECT_EQ(first, trees.size()) << "first differing value at step " << first / 21;
}
}  // namespace
