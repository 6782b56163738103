// Breakable and explosive track props: who sets them off, what flies, what is counted, and that
// what they leave goes away.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/TrackData.h"
#include "game/race/Explosion.h"
#include "game/race/Fracture_T.h"
#include "game/race/TrackProps.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::vec3;

// Sets up one crate, one barrel and one car on a flat slab. The car is moved by velocity alone, so
// when it reaches a prop follows from distance and speed.
class PropsTest : public testsupport::EngineTest {
  protected:
    GameObject* propsRoot = nullptr;
    GameObject* crate = nullptr;
    GameObject* barrel = nullptr;
    GameObject* car = nullptr;

    // A crate at z = 10 and a barrel at z = 30 on a ground slab, fitted as a track's props are,
    // and a car body (no wheels) at the origin: its body collider tagged as the player's or an
    // AI car's, with the body trigger the checkpoint rules give every car.
    void build(bool playerCar) {
        loadScene("Track", [&](engine::Scene&) {
            engine::Physics::install();
            auto* ground = GameObject::create("Ground");
            ground->transform().setPosition({0, -0.5f, 0});
            // One metre thick and centred at y = -0.5, the slab has its top at y = 0, where the
            // props stand.
            ground->addComponent<engine::BoxCollider>()->size = {60, 1, 200};
            propsRoot = GameObject::create("Props");
            crate = prop("Crate 0", {0, 0, 10}, false);
            barrel = prop("Barrel 1", {0, 0, 30}, true);
            // This call supplies the components under test: Fracture_T on the crate and TrackProps
            // on the root are read later but added nowhere in the fixture.
            game::fitTrackProps(propsRoot, {crate, barrel});

            car = GameObject::create("Car");
            car->layer = engine::VehicleController::VehicleLayer;
            car->transform().setPosition({0, 1, -5});
            auto* rb = car->addComponent<engine::Rigidbody>();
            rb->mass = 1200;
            // With no wheels to carry it the body would drop, so gravity is off. At y = 1 the 1.2
            // m high box spans 0.4 to 1.6, clear of the ground but level with the props.
            rb->useGravity = false;
            auto* body = GameObject::create("Body", &car->transform());
            // The tag on this collider is the sole difference between the player's car and an AI
            // car.
            body->tag = playerCar ? "PlayerCarCollider" : "AICarCollider";
            body->addComponent<engine::BoxCollider>()->size = {1.8f, 1.2f, 4};
            auto* trigger = GameObject::create("BodyTrigger", &car->transform());
            // Both kinds of car carry this same tag, and the box reaches 0.2 m further forward
            // than the body, so it meets a prop first. A rule that tells the player from an AI car
            // has to go by the body's tag instead.
            trigger->tag = "BodyTrigger";
            auto* box = trigger->addComponent<engine::BoxCollider>();
            box->size = {2, 1.4f, 4.4f};
            box->isTrigger = true;
        });
    }
    GameObject* prop(const char* name, vec3 at, bool isBarrel) {
        auto* o = GameObject::create(name, &propsRoot->transform());
        if (isBarrel) o->tag = "Barrel";
        o->transform().setPosition(at);
        auto* box = o->addComponent<engine::BoxCollider>();
        // As a trigger the prop reports the car without stopping it, so the car drives through.
        box->isTrigger = true;
        box->center = {0, 0.5f, 0};
        GameObject::create("Whole", &o->transform());
        auto* parts = GameObject::create("Parts", &o->transform());
        for (int k = 0; k < 4; ++k) {
            auto* pc = GameObject::create("Piece", &parts->transform());
            // Bit 0 of k picks the side and k < 2 the lower row. The four 0.5 m cubes stack two by
            // two into a block 1 m wide and 1 m high standing on the ground.
            pc->transform().setLocalPosition({k & 1 ? 0.25f : -0.25f, k < 2 ? 0.25f : 0.75f, 0});
            pc->addComponent<engine::BoxCollider>()->size = vec3(0.5f);
            pc->addComponent<engine::Rigidbody>()->mass = 5;
        }
        // The pieces stay inactive until the prop breaks; left active, they would lie in the car's
        // way as solid bodies.
        parts->setActive(false);
        return o;
    }
    void drive(float speed, float seconds) {
        car->getComponent<engine::Rigidbody>()->setVelocity({0, 0, speed});
        run(seconds);
    }
    int counted() const { return propsRoot->getComponent<game::TrackProps>()->propsBroken; }
};

TEST_F(PropsTest, OnlyThePlayersCarBreaksACrateOnceAndItsPiecesFlyThenGo) {
    struct Case {
        const char* what;
        bool player;
    } cases[] = {{"the player's car", true}, {"an AI car", false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.player);
        auto* fracture = crate->getComponent<game::Fracture_T>();
        ASSERT_NE(fracture, nullptr);
        GameObject* parts = fracture->objectPartsParent;
        ASSERT_NE(parts, nullptr);
        EXPECT_FALSE(parts->activeSelf());
        // At 20 m/s the car goes from z = -5 to about 15. Its front, 2 m ahead, reaches z = 10
        // after some 0.65 s and ends near 17, well short of the barrel at 30.
        drive(20, 1.0f);  // through the crate at z = 10
        EXPECT_EQ(fracture->broken(), c.player);
        // The whole crate and its pieces are swapped: one is shown exactly when the other is
        // hidden.
        EXPECT_EQ(fracture->wholeObject->activeSelf(), !c.player);
        EXPECT_EQ(parts->activeSelf(), c.player);
        if (!c.player) {
            EXPECT_EQ(counted(), 0);
            continue;
        }
        // thrown: every piece is moving and has left where it sat
        for (auto* piece : parts->getComponentsInChildren<engine::Rigidbody>()) {
            EXPECT_GT(glm::length(piece->velocity()), 5.0f);
            EXPECT_GT(glm::distance(piece->transform().position(), vec3(0, 0.5f, 10)), 3.0f);
        }
        // back through it within the 2 s: counted once
        car->transform().setPosition({0, 1, 5});
        // The second pass ends about 0.85 s after the break, so the broken crate is still there to
        // be hit again.
        drive(20, 0.5f);
        EXPECT_EQ(counted(), 1);
        // That makes about 2.35 s since the break, past the 2 s after which the crate is removed.
        run(1.5f);
        EXPECT_EQ(GameObject::find("Props/Crate 0"), nullptr) << "gone with its pieces after 2 s";
    }
}

TEST_F(PropsTest, ABarrelGoesOffOnTheFirstCarBodyAndItsBlastThrowsTheShards) {
    for (bool player : {true, false}) {
        SCOPED_TRACE(player ? "the player's car" : "an AI car");
        build(player);
        car->transform().setPosition({0, 1, 24});
        // Starting from z = 24 leaves the crate behind the car, so the count below can come from
        // the barrel alone. The front moves from z = 26 to about 30, the middle of the barrel.
        drive(20, 0.2f);
        EXPECT_EQ(GameObject::find("Props/Barrel 1"), nullptr) << "removed once it went off";
        auto* effect = GameObject::find("Explosion Effect(Clone)");
        ASSERT_NE(effect, nullptr);
        // An AI car sets the barrel off just the same, but it adds nothing to the count.
        EXPECT_EQ(counted(), player ? 1 : 0);
        auto* sound = GameObject::find("One shot audio");
        ASSERT_NE(sound, nullptr);
        EXPECT_FLOAT_EQ(sound->getComponent<engine::audio::AudioSource>()->volume, 0.5f);
        // the shards, 1 kg within 0.4 m of the blast, take close to the full 10 N s, upwards and out
        for (auto* shard : effect->getComponentsInChildren<engine::Rigidbody>()) {
            vec3 v = shard->velocity();
            EXPECT_GT(v.y, 4.0f);
            // 10 N s on 1 kg gives at most 10 m/s, so 10.5 leaves a little slack while a push
            // applied twice would fail.
            EXPECT_LT(glm::length(v), 10.5f);
        }
        run(3.0f);
        EXPECT_EQ(GameObject::find("Explosion Effect(Clone)"), nullptr) << "the effect clears itself";
    }
}

// Calls Explode directly on the crate's component, without a car, to check the push by numbers:
// when it acts, how it weakens with distance and which way it points.
TEST_F(PropsTest, ABreakablesPushReachesBodiesWithinItsRadiusAtTheEndOfTheFrame) {
    build(true);
    auto* fracture = crate->getComponent<game::Fracture_T>();
    auto body = [](const char* name, vec3 at) {
        auto* o = GameObject::create(name);
        o->transform().setPosition(at);
        o->addComponent<engine::SphereCollider>()->radius = 0.2f;
        auto* rb = o->addComponent<engine::Rigidbody>();
        rb->mass = 2;
        // Without gravity, the push is the one thing that can give these bodies a velocity, so the
        // exact comparisons with 0 hold.
        rb->useGravity = false;
        return rb;
    };
    auto* near = body("Near", {2.5f, 3, 40});
    // The half strength at 2.5 m means a radius of 5 m. This body's centre is 5.5 m away and its
    // nearest point 5.3 m, so it is out of reach either way.
    auto* far = body("Far", {5.5f, 3, 40});
    step(1);
    fracture->Explode({0, 3, 40});
    EXPECT_EQ(glm::length(near->velocity()), 0.0f) << "not before the end of the frame";
    step(1);
    // half strength at half the radius, from 3 m under the point: 10 * 0.5 / 2 kg
    vec3 dir = glm::normalize(vec3(2.5f, 3, 0));
    // The strength goes by the distance to the blast point itself, 2.5 m. Taken from the point 3 m
    // lower it would be about 3.9 m, and the speed about 1.1 instead of 2.5 m/s.
    EXPECT_NEAR(glm::length(near->velocity()), 2.5f, 0.05f);
    // The direction, unlike the strength, is taken from the lowered point, which is what lifts a
    // body level with the blast.
    EXPECT_NEAR(glm::dot(glm::normalize(near->velocity()), dir), 1.0f, 1e-3f);
    EXPECT_EQ(glm::length(far->velocity()), 0.0f);
}

TEST(TrackPropsContent, EveryShippedTrackHasABreakableAndAnExplosiveGroupOnTheRoad) {
    for (const auto& name : game::content::TrackData::shippedTracks()) {
        SCOPED_TRACE(name);
        auto t = game::content::TrackData::load(name);
        bool breakable = false, explosive = false;
        for (auto& p : t.props) {
            // A prop further from the middle than half the road's width is beside the road and
            // does not count: on a road 10 wide, an offset of 5 still counts and 5.1 does not. Any
            // type other than "barrel" is taken as breakable.
            if (std::abs(p.offset) > t.width / 2) continue;
            (p.type == "barrel" ? explosive : breakable) = true;
        }
        EXPECT_TRUE(breakable);
        EXPECT_TRUE(explosive);
    }
}

}  // namespace
