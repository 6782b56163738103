// Driving feel on keys: full or modest lock at speed holds a line instead of spinning, and
// weaving at full lock does not drag the car down to a crawl.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/CarTemplates.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class HandlingTest : public testsupport::EngineTest {
  protected:
    VehicleController* car = nullptr;
    DrivingInput in;

    void place(int carIndex, float kmh) {
        Engine::reset();
        loadScene("Flat", [&](Scene&) {
            Physics::install();
            auto* g = GameObject::create("Ground");
            auto m = std::make_shared<Mesh>();
            m->positions = {{-3000, 0, -3000}, {3000, 0, -3000}, {3000, 0, 3000}, {-3000, 0, 3000}};
            m->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
            g->addComponent<MeshCollider>()->sharedMesh = m;
            auto* tmpl = game::content::buildCarTemplate(carIndex, game::content::CarRole::Player);
            car = instantiate(*tmpl, vec3(0, 0.05f, -2000), quat(1, 0, 0, 0))
                      ->getComponent<VehicleController>();
        });
        PlayerCarInput::source() = [this](const VehicleController&) { return in; };
        in = {};
        step(25);  // settle on the springs
        car->rigidbody()->setVelocity(car->transform().forward() * (kmh / 3.6f));
    }
    // angle between where the car points and where it goes, degrees
    float slip() const {
        vec3 v = car->rigidbody()->velocity();
        v.y = 0;
        vec3 f = car->transform().forward();
        f.y = 0;
        if (glm::length(v) < 1) return 0;
        return glm::degrees(
            std::acos(std::clamp(glm::dot(glm::normalize(v), glm::normalize(f)), -1.0f, 1.0f)));
    }
    float kmh() const { return car->groundSpeed(); }
};

// Two seconds of lock on keys at 120-170 km/h, part throttle: the car turns and its rear stays
// behind it (the angle between heading and travel stays small); the lock eases with speed.
TEST_F(HandlingTest, KeysHoldALineAtSpeed) {
    for (const auto& name : game::content::CarDesign::shippedCars()) {
        const int index = game::content::CarDesign::load(name).index;
        for (float v0 : {120.0f, 150.0f, 170.0f})
            for (float steer : {0.3f, 1.0f}) {
                SCOPED_TRACE(name + " at " + std::to_string(int(v0)) + " km/h, steer " +
                             std::to_string(steer));
                place(index, v0);
                float maxSlip = 0;
                const vec3 f0 = car->transform().forward();
                for (int i = 0; i < 100; ++i) {
                    in.throttle = 0.6f;
                    in.steer = steer;
                    step(1);
                    maxSlip = std::max(maxSlip, slip());
                }
                const vec3 f1 = car->transform().forward();
                const float turned = glm::degrees(std::acos(std::clamp(glm::dot(f0, f1), -1.0f, 1.0f)));
                EXPECT_LT(maxSlip, 5.0f);
                EXPECT_GT(turned, steer < 1 ? 10.0f : 30.0f);
                EXPECT_GT(car->transform().up().y, 0.95f);
                EXPECT_GT(kmh(), v0 * 0.85f);
            }
    }
}

// Weaving from full lock to full lock every 0.6 s with the gas down: the car still reaches
// (nearly) its top speed instead of being scrubbed down to a crawl.
TEST_F(HandlingTest, FullLockWeavingKeepsTheSpeed) {
    for (const auto& name : game::content::CarDesign::shippedCars()) {
        SCOPED_TRACE(name);
        place(game::content::CarDesign::load(name).index, 170);
        for (int i = 0; i < 750; ++i) {
            in.throttle = 1;
            in.steer = (i / 30) % 2 ? 1.0f : -1.0f;
            step(1);
        }
        EXPECT_GT(kmh(), car->topSpeed * 0.9f);
        EXPECT_GT(car->transform().up().y, 0.95f);
    }
}

}  // namespace
