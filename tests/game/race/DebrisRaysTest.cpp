// Debris of broken props passes through the cars, so the car's rays pass through it too: the
// wheels stand on the road under it and the air state measures the road, not the debris.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/race/AirTimeDetector.h"
#include "game/race/TrackProps.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class DebrisRaysTest : public testsupport::EngineTest {
  protected:
    VehicleController* car = nullptr;
    game::AirTimeDetector* air = nullptr;

    // A car resting on the road over a slab of debris 0.3 m thick on `layer`.
    void build(int layer) {
        loadScene("Track", [](Scene&) {});
        Physics::install();
        Physics::ignoreLayerCollision(game::TrackProps::DebrisLayer, VehicleController::VehicleLayer);
        auto* road = GameObject::create("Road");
        auto m = std::make_shared<Mesh>();
        m->positions = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
        m->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
        road->addComponent<MeshCollider>()->sharedMesh = m;
        auto* slab = GameObject::create("Shards");
        slab->layer = layer;
        slab->transform().setPosition({0, 0.15f, 0});
        slab->addComponent<BoxCollider>()->size = {4, 0.3f, 7};

        auto* root = GameObject::create("Car");
        root->transform().setPosition({0, 0.7f, 0});
        auto* rb = root->addComponent<Rigidbody>();
        rb->mass = 1200;
        rb->centerOfMass = {0, -0.2f, 0};
        auto* chassis = GameObject::create("Chassis", &root->transform());
        chassis->transform().setLocalPosition({0, 0.5f, 0});
        chassis->addComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
        car = root->addComponent<VehicleController>();
        const vec3 at[4] = {{-0.8f, 0, 1.3f}, {0.8f, 0, 1.3f}, {-0.8f, 0, -1.3f}, {0.8f, 0, -1.3f}};
        for (int i = 0; i < 4; ++i) {
            auto* w = GameObject::create("Wheel" + std::to_string(i), &root->transform());
            w->transform().setLocalPosition(at[i]);
            car->wheelColliders[i] = w->addComponent<WheelCollider>();
        }
        air = root->addComponent<game::AirTimeDetector>();
        run(1.5f);
    }
};

TEST_F(DebrisRaysTest, WheelsAndTheAirStateLookThroughDebris) {
    struct Row {
        const char* what;
        int layer;
        float groundY;  // where the wheels and the air ray find the ground
    } rows[] = {
        {"debris", game::TrackProps::DebrisLayer, 0.0f},
        {"a plain box stands in the way", 0, 0.3f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        build(r.layer);
        for (auto* w : car->wheelColliders) {
            EXPECT_TRUE(w->isGrounded);
            EXPECT_NEAR(w->hitPoint.y, r.groundY, 0.02f);
        }
        EXPECT_EQ(air->carAirState, game::CarAirState::OnGround);
        EXPECT_NEAR(car->transform().position().y - air->groundDistance, r.groundY, 0.02f);
        engine::Engine::reset();
    }
}

}  // namespace
