#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

struct Probe : Component {
    int enters = 0, exits = 0, hits = 0;
    std::vector<std::string> enteredWith;
    float strongest = 0;
    void onTriggerEnter(Collider& other) override {
        ++enters;
        enteredWith.push_back(other.gameObject().name);
    }
    void onTriggerExit(Collider&) override { ++exits; }
    void onCollisionEnter(const Collision& c) override {
        ++hits;
        strongest = std::max(strongest, glm::length(c.impulse));
    }
};

GameObject* box(const std::string& name, vec3 pos, vec3 size, bool trigger = false) {
    auto* g = GameObject::create(name);
    g->transform().setPosition(pos);
    auto* c = g->addComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return g;
}

Rigidbody* body(GameObject* g, float mass = 1) {
    auto* rb = g->addComponent<Rigidbody>();
    rb->mass = mass;
    return rb;
}

std::shared_ptr<Mesh> quadMesh(float half) {
    auto m = std::make_shared<Mesh>();
    m->positions = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    m->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
    return m;
}

class PhysicsTest : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        loadScene("Physics", [](Scene&) {});
        Physics::install();
    }
};

TEST_F(PhysicsTest, BodiesFallRestAndFollowTheirSettings) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* falling = box("Falling", {0, 5, 0}, {1, 1, 1});
    body(falling, 2);
    auto* kin = box("Kinematic", {5, 5, 0}, {1, 1, 1});
    body(kin)->setKinematic(true);
    auto* floating = box("Floating", {-5, 5, 0}, {1, 1, 1});
    body(floating)->useGravity = false;

    run(3.0f);
    EXPECT_NEAR(falling->transform().position().y, 0.5f, 0.05f);  // resting on the ground
    EXPECT_FLOAT_EQ(kin->transform().position().y, 5.0f);
    EXPECT_FLOAT_EQ(floating->transform().position().y, 5.0f);

    // a kinematic body follows its transform and pushes dynamic ones
    auto* rb = falling->getComponent<Rigidbody>();
    rb->setVelocity({3, 0, 0});
    step(1);
    EXPECT_GT(rb->velocity().x, 2.0f);
    EXPECT_GT(falling->transform().position().x, 0.0f);

    // moving a dynamic body from code teleports it
    falling->transform().setPosition({0, 3, 8});
    step(1);
    EXPECT_NEAR(falling->transform().position().z, 8.0f, 0.01f);
    EXPECT_LT(falling->transform().position().y, 3.0f);
}

TEST_F(PhysicsTest, FrozenRotationAndCenterOfMass) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* spinning = box("Spinning", {0, 3, 0}, {1, 1, 1});
    auto* rb = body(spinning);
    rb->setFreezeRotation(true);
    step(1);
    rb->addTorque({0, 0, 50}, ForceMode::Impulse);
    step(10);
    EXPECT_LT(glm::length(rb->angularVelocity()), 1e-4f);
    rb->setFreezeRotation(false);
    rb->addTorque({0, 0, 5}, ForceMode::Impulse);
    step(1);
    EXPECT_GT(glm::length(rb->angularVelocity()), 0.1f);

    auto* low = box("Low", {4, 3, 0}, {1, 1, 1});
    auto* lrb = body(low);
    lrb->centerOfMass = {0, -0.4f, 0};
    step(1);
    EXPECT_NEAR(lrb->worldCenterOfMass().y, low->transform().position().y - 0.4f, 1e-3f);
}

TEST_F(PhysicsTest, TriggerFiresOncePerEntryOnBothObjects) {
    auto* gate = box("Gate", {0, 1, 10}, {10, 4, 1}, true);
    auto* gateProbe = gate->addComponent<Probe>();
    auto* car = box("Car", {0, 1, 0}, {1, 1, 2});
    auto* rb = body(car);
    rb->useGravity = false;
    // the car's own trigger box rides on the body, as the checkpoint sensor does
    auto* sensor = box("Sensor", {0, 1, 0}, {2, 2, 3}, true);
    sensor->transform().setParent(&car->transform());
    auto* sensorProbe = sensor->addComponent<Probe>();
    auto* carProbe = car->addComponent<Probe>();

    rb->setVelocity({0, 0, 10});
    run(2.0f);                        // through the gate and out
    EXPECT_EQ(gateProbe->enters, 2);  // the car's box and its sensor
    EXPECT_EQ(sensorProbe->enters, 1);
    EXPECT_EQ(carProbe->enters, 2);  // body's object hears its own collider and its child's
    EXPECT_EQ(gateProbe->exits, 2);

    rb->setVelocity({0, 0, -10});
    run(2.0f);  // back through: a second entry
    EXPECT_EQ(sensorProbe->enters, 2);
    EXPECT_EQ(sensorProbe->enteredWith.front(), "Gate");
}

TEST_F(PhysicsTest, RaycastsSkipLayerTwoAndStartInsideShapes) {
    auto* ground = GameObject::create("Ground");
    ground->addComponent<MeshCollider>()->sharedMesh = quadMesh(50);
    auto* checkpoint = box("CheckPoint", {0, 2, 0}, {10, 4, 1}, true);
    checkpoint->layer = GameObject::IgnoreRaycastLayer;
    auto* wall = box("Wall", {0, 2, 5}, {10, 4, 1});
    step(1);

    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), ground);
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);

    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject(), checkpoint);
    ASSERT_TRUE(
        Physics::raycast({0, 10, 0}, {0, -1, 0}, hit, 100, Physics::AllLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.gameObject(), ground);

    // from inside the checkpoint, looking along the road: the wall, not the checkpoint
    ASSERT_TRUE(Physics::raycast({0, 2, 0}, {0, 0, 1}, hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject(), wall);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);

    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, 1, 0}, 100));
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 5.0f));

    // a box turned 30 degrees about x: its tilted top, at 1/cos 30 above its centre on the axis
    auto* tilted = box("Tilted", {20, 0, 0}, {2, 2, 2});
    tilted->transform().setRotation(glm::angleAxis(glm::radians(30.0f), vec3(1, 0, 0)));
    // a body the ray is told to pass through
    auto* car = box("Car", {-20, 1, 0}, {2, 1, 4});
    Rigidbody* carBody = body(car, 10);
    carBody->setKinematic(true);
    step(1);
    ASSERT_TRUE(Physics::raycast({20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), tilted);
    EXPECT_NEAR(hit.distance, 10.0f - 1.0f / std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(hit.normal.y, std::cos(glm::radians(30.0f)), 1e-3f);
    EXPECT_NEAR(std::abs(hit.normal.z), 0.5f, 1e-3f);
    // along a face, beside it, and from inside it: no hit on the box
    EXPECT_FALSE(Physics::raycast({20, 10, 3}, {0, -1, 0}, hit, 9.0f));
    ASSERT_TRUE(Physics::raycast({20, 0.5f, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), ground);
    ASSERT_TRUE(Physics::raycast({-20, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject(), car);
    ASSERT_TRUE(Physics::raycast({-20, 10, 0}, {0, -1, 0}, hit, 100, Physics::DefaultRaycastLayers,
                                 QueryTriggers::Collide, carBody));
    EXPECT_EQ(hit.gameObject(), ground);
}

TEST_F(PhysicsTest, CollisionReportsItsImpulse) {
    box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    auto* soft = box("Soft", {-5, 0.6f, 0}, {1, 1, 1});
    auto* hard = box("Hard", {5, 20, 0}, {1, 1, 1});
    body(soft, 10);
    body(hard, 10);
    auto* softProbe = soft->addComponent<Probe>();
    auto* hardProbe = hard->addComponent<Probe>();
    run(3.0f);
    ASSERT_EQ(softProbe->hits, 1);
    ASSERT_GE(hardProbe->hits, 1);
    // a 20 m drop hits with about m * sqrt(2 g h) = 10 * 19.8
    EXPECT_GT(hardProbe->strongest, 100.0f);
    EXPECT_LT(softProbe->strongest, 20.0f);
}

TEST_F(PhysicsTest, LayersCanIgnoreEachOther) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20})->layer = 8;
    auto* ghost = box("Ghost", {0, 3, 0}, {1, 1, 1});
    ghost->layer = 9;
    body(ghost);
    Physics::ignoreLayerCollision(8, 9);
    run(1.5f);
    EXPECT_LT(ghost->transform().position().y, -1.0f);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(9, 8));
}

TEST_F(PhysicsTest, OverlapSphereAndExplosion) {
    auto* near1 = box("Near", {2, 0, 0}, {1, 1, 1});
    auto* rb = body(near1);
    rb->useGravity = false;
    box("Far", {20, 0, 0}, {1, 1, 1});
    auto* hidden = box("Hidden", {0, 2, 0}, {1, 1, 1});
    hidden->layer = 5;
    step(1);

    auto found = Physics::overlapSphere({0, 0, 0}, 3.0f, ~(1 << 5));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found[0]->gameObject(), near1);
    EXPECT_EQ(Physics::overlapSphere({0, 0, 0}, 3.0f).size(), 2u);

    rb->addExplosionForce(100.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().x, 80.0f, 1e-3f);  // 100 * (1 - 2/10) on a 1 kg body
    auto* farRb = body(GameObject::find("Far"));
    step(1);
    farRb->addExplosionForce(100.0f, {0, 0, 0}, 10.0f);
    step(1);
    EXPECT_FLOAT_EQ(farRb->velocity().x, 0.0f);
}

TEST_F(PhysicsTest, DisabledAndDestroyedCollidersLeaveTheWorld) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    auto* floor = box("Floor", {0, 2, 0}, {4, 0.2f, 4});
    auto* crate = box("Crate", {0, 4, 0}, {1, 1, 1});
    body(crate);
    run(1.0f);
    EXPECT_GT(crate->transform().position().y, 2.0f);
    floor->setActive(false);
    run(1.0f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    destroy(crate);
    step(2);
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 4.2f));
}

// Static colliders are not looked at per step: each way they can still change must reach the world.
TEST_F(PhysicsTest, StaticCollidersFollowMovesMarkedChangesAndNewBodies) {
    auto* wall = box("Wall", {0, 1, 10}, {4, 2, 1});
    step(1);
    auto hitsAt = [](vec3 from) {
        RaycastHit hit;
        return Physics::raycast(from, {0, 0, 1}, hit, 100) ? hit.point.z : -1.0f;
    };
    EXPECT_NEAR(hitsAt({0, 1, 0}), 9.5f, 1e-3f);

    // moved by code, directly and through a parent
    wall->transform().setPosition({0, 1, 20});
    step(1);
    EXPECT_NEAR(hitsAt({0, 1, 0}), 19.5f, 1e-3f);
    auto* holder = GameObject::create("Holder");
    wall->transform().setParent(&holder->transform());
    holder->transform().setPosition({0, 0, 5});
    step(1);
    EXPECT_NEAR(hitsAt({0, 1, 0}), 24.5f, 1e-3f);

    // a shape field changed after the world built it, announced
    auto* c = wall->getComponent<BoxCollider>();
    c->size = {4, 2, 3};
    c->markShapeChanged();
    step(1);
    EXPECT_NEAR(hitsAt({0, 1, 0}), 23.5f, 1e-3f);

    // a layer set after the build counts for queries at once
    wall->layer = GameObject::IgnoreRaycastLayer;
    EXPECT_LT(hitsAt({0, 1, 0}), 0.0f);
    wall->layer = 0;

    // a body added later takes the collider along; removed again, the collider stays where it fell
    auto* rb = body(wall);
    step(10);
    EXPECT_LT(wall->transform().position().y, 0.9f);
    rb->setEnabled(false);
    step(1);
    float y = wall->transform().position().y;
    step(10);
    EXPECT_FLOAT_EQ(wall->transform().position().y, y);
    EXPECT_GT(hitsAt({0, y, 0}), 0.0f);

    // parented under a body after the build, a static collider rides on it
    auto* crate = box("Crate", {10, 5, 0}, {1, 1, 1});
    auto* lid = box("Lid", {10, 6, 0}, {1, 0.2f, 1});
    body(crate);
    step(1);
    lid->transform().setParent(&crate->transform());
    run(1.0f);
    RaycastHit top;
    ASSERT_TRUE(Physics::raycast({10, 10, 0}, {0, -1, 0}, top));
    EXPECT_EQ(top.gameObject(), lid);
    EXPECT_LT(top.point.y, 5.0f);  // where the falling crate took it, not where it was built
}

TEST_F(PhysicsTest, WorldIsRebuiltAfterEngineReset) {
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    step(1);
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
    Engine::reset();
    EXPECT_FALSE(Physics::installed());
    loadScene("Again", [](Scene&) {});
    box("Ground", {0, -0.5f, 0}, {20, 1, 20});  // enabled before the world exists
    Physics::install();
    step(1);
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10));
}

}  // namespace

namespace {
struct ThrowingReceiver : Component {
    void onTriggerEnter(Collider&) override { throw std::runtime_error("broken trigger enter"); }
    void onTriggerExit(Collider&) override { throw std::runtime_error("broken trigger exit"); }
    void onCollisionEnter(const Collision&) override { throw std::runtime_error("broken collision"); }
};
}  // namespace

// A contact callback that throws is reported with its object and component like any lifecycle
// call; the other receivers on the same objects still hear of the contact and the world steps on.
TEST_F(PhysicsTest, AThrowingContactCallbackIsReportedAndTheOthersStillHearIt) {
    auto* gate = box("Gate", {0, 1, 10}, {10, 4, 1}, true);
    gate->addComponent<ThrowingReceiver>();
    auto* gateProbe = gate->addComponent<Probe>();
    auto* car = box("Car", {0, 1, 0}, {1, 1, 2});
    auto* rb = body(car);
    rb->useGravity = false;
    car->addComponent<ThrowingReceiver>();
    auto* carProbe = car->addComponent<Probe>();
    rb->setVelocity({0, 0, 10});
    run(2.5f);  // through the gate and out
    EXPECT_EQ(gateProbe->enters, 1);
    EXPECT_EQ(gateProbe->exits, 1);
    EXPECT_EQ(carProbe->enters, 1);
    EXPECT_EQ(carProbe->exits, 1);
    const std::string who = "(anonymous namespace)::ThrowingReceiver::";
    EXPECT_EQ(countLog(LogLevel::Error, "'Gate' " + who + "onTriggerEnter threw: broken trigger enter"), 1);
    EXPECT_EQ(countLog(LogLevel::Error, "'Car' " + who + "onTriggerExit threw: broken trigger exit"), 1);

    // a wall the car runs into
    auto* wall = box("Wall", {0, 1, 40}, {10, 4, 1});
    wall->addComponent<ThrowingReceiver>();
    auto* wallProbe = wall->addComponent<Probe>();
    run(2.0f);
    EXPECT_GE(wallProbe->hits, 1);
    EXPECT_GE(carProbe->hits, 1);
    EXPECT_GE(countLog(LogLevel::Error, "'Wall' " + who + "onCollisionEnter threw: broken collision"), 1);
    EXPECT_LT(car->transform().position().z, 40.0f);  // the wall still stopped it
}

// The body a collider moves with: the nearest enabled one up its parents, of any kind derived
// from Rigidbody too, past the colliders and other components on the way.
namespace {
struct HeavyBody : Rigidbody {};
}  // namespace

TEST_F(PhysicsTest, AColliderFindsTheNearestEnabledBodyAboveIt) {
    auto* root = GameObject::create("Root");
    auto* outer = root->addComponent<HeavyBody>();
    auto* middle = GameObject::create("Middle", &root->transform());
    middle->addComponent<Probe>();
    auto* inner = middle->addComponent<Rigidbody>();
    auto* leaf = GameObject::create("Leaf", &middle->transform());
    auto* collider = leaf->addComponent<BoxCollider>();
    leaf->addComponent<SphereCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), inner);
    inner->setEnabled(false);
    EXPECT_EQ(collider->attachedRigidbody(), outer);  // a derived body, found past the disabled one
    outer->setEnabled(false);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* own = leaf->addComponent<Rigidbody>();
    EXPECT_EQ(collider->attachedRigidbody(), own);
}
