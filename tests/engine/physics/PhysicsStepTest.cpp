// The step skips work on the objects that cannot change (a track's static geometry): bodies must
// still be solved together with what they touch while objects come and go around them.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

GameObject* box(const std::string& name, vec3 pos, vec3 size, float mass = 0, bool trigger = false) {
    auto* g = GameObject::create(name);
    g->transform().setPosition(pos);
    auto* c = g->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    if (mass > 0) g->addComponent<Rigidbody>()->mass = mass;
    return g;
}

class PhysicsStepTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("Step", [](Scene&) {});
        Physics::install();
    }
};

TEST_F(PhysicsStepTest, StacksStayStackedWhileObjectsComeAndGo) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<GameObject*> scenery;
    for (int i = 0; i < 40; ++i) scenery.push_back(box("Post", {-15.0f + i * 0.7f, 1, 15}, {0.3f, 2, 0.3f}));
    auto* low = box("Low", {0, 0.5f, 0}, {1, 1, 1}, 5);
    auto* high = box("High", {0, 1.5f, 0}, {1, 1, 1}, 1);
    auto* lone = box("Lone", {6, 3, 0}, {1, 1, 1}, 1);
    // a trigger riding on a body, as a car's sensor does
    auto* sensor = box("Sensor", {6, 3, 0}, {2, 2, 2}, 0, true);
    sensor->transform().setParent(&lone->transform());
    run(1.0f);
    EXPECT_NEAR(high->transform().position().y, 1.5f, 0.05f);

    // scenery destroyed, scenery and bodies added, a body destroyed: every few steps for a while
    std::vector<GameObject*> added;
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 0) destroy(scenery[i]);
        if (i % 3 == 1) scenery.push_back(box("New post", {-15.0f + i, 1, -15}, {0.3f, 2, 0.3f}));
        if (i % 5 == 2) added.push_back(box("Dropped", {-8.0f + i * 0.5f, 2, 5}, {0.5f, 0.5f, 0.5f}, 1));
        if (i == 10) destroy(lone);
        step(2);
    }
    auto* top = box("Top", {0, 3.5f, 0}, {1, 1, 1}, 1);  // dropped onto the stack
    run(2.0f);
    EXPECT_NEAR(low->transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(high->transform().position().y, 1.5f, 0.05f);
    EXPECT_NEAR(top->transform().position().y, 2.5f, 0.05f);
    EXPECT_NEAR(high->transform().position().x, 0.0f, 0.05f);
    for (auto* g : added) EXPECT_NEAR(g->transform().position().y, 0.25f, 0.05f) << g->name;

    // a body that turns kinematic is carried by code, and what rests on it is solved with it
    low->getComponent<Rigidbody>()->setKinematic(true);
    for (int i = 1; i <= 50; ++i) {
        low->transform().setPosition({0, 0.5f + i * 0.02f, 0});
        step(1);
    }
    run(0.5f);
    EXPECT_NEAR(high->transform().position().y, 2.5f, 0.05f);
}

// A trigger riding on a body is placed from the body's pose: moves by code of the transforms
// between the two, of the body itself, and a body rebuilt on a new centre of mass all count.
TEST_F(PhysicsStepTest, ARidingTriggerFollowsItsBodyAndTheTransformsBetween) {
    auto* cart = box("Cart", {0, 1, 0}, {1, 1, 1}, 1);
    auto* rb = cart->getComponent<Rigidbody>();
    rb->useGravity = false;
    auto* mount = GameObject::create("Mount");
    mount->transform().setParent(&cart->transform(), false);
    mount->transform().setLocalPosition({2, 0, 0});
    auto* sensor = box("Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 0, true);
    sensor->transform().setParent(&mount->transform(), false);
    auto topAt = [](float x, float z) {
        RaycastHit hit;
        bool any =
            Physics::raycast({x, 5, z}, {0, -1, 0}, hit, 10, Physics::AllLayers, QueryTriggers::Collide);
        return any && hit.gameObject()->name == "Sensor" ? hit.point.y : -1.0f;
    };
    step(2);
    EXPECT_NEAR(topAt(2, 0), 1.25f, 1e-3f);

    mount->transform().setLocalPosition({-2, 0, 0});
    step(1);
    EXPECT_NEAR(topAt(-2, 0), 1.25f, 1e-3f);
    EXPECT_LT(topAt(2, 0), 0.0f);

    cart->transform().setRotation(glm::angleAxis(glm::radians(90.0f), vec3(0, 1, 0)));
    step(1);
    EXPECT_NEAR(topAt(0, 2), 1.25f, 1e-3f);

    sensor->transform().setLocalScale({2, 2, 2});  // a bigger box, the same place
    step(1);
    EXPECT_NEAR(topAt(0, 2), 1.5f, 1e-3f);

    rb->mass = 2;
    rb->centerOfMass = {0, -0.3f, 0};
    step(1);
    EXPECT_NEAR(topAt(0, 2), 1.5f, 1e-3f);
    EXPECT_NEAR(cart->transform().position().y, 1.0f, 1e-3f);

    // taken from under the body, it stays where its own transform is while the body drives on
    auto* post = GameObject::create("Post");
    post->transform().setPosition({10, 1, 10});
    sensor->transform().setParent(&post->transform(), false);
    sensor->transform().setLocalPosition({0, 0, 0});
    rb->setVelocity({0, 0, 5});
    run(0.5f);
    EXPECT_GT(cart->transform().position().z, 2.0f);
    EXPECT_NEAR(topAt(10, 10), 1.5f, 1e-3f);
    // and when code moves it at every step, as the body moves
    for (int i = 1; i <= 20; ++i) {
        post->transform().setPosition({10 + i * 0.1f, 1, 10});
        step(1);
    }
    EXPECT_NEAR(topAt(12, 10), 1.5f, 1e-3f);
}

}  // namespace
