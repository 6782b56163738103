// The contact algorithms that stand in for the physics library's own (a body's one-child
// compound run as its child, convex shapes against meshes that skip the triangles the library
// would drop) must give the same contacts to the bit: the same motion, the same trigger and
// collision callbacks with the same points, or races stop repeating seed for seed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct Record {
    std::vector<std::uint32_t> values;  // every float as its bits
    std::vector<std::string> events;
    void add(float f) { values.push_back(bits(f)); }
    void add(const vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
};

// Writes every callback it hears, with the step and the other collider, into the record.
struct Listener : Component {
    Record* record = nullptr;
    void note(const std::string& what, const Collider& other) {
        record->events.push_back(std::to_string(Physics::stepCount()) + " " + gameObject().name + " " + what +
                                 " " + other.gameObject().name);
    }
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(const Collision& c) override {
        note("hit", *c.collider);
        record->add(c.point);
        record->add(c.normal);
        record->add(c.impulse);
        record->add(c.relativeVelocity);
    }
};

// Rolling ground with a wall across it (vertical triangles) and a ramp's steep faces.
std::shared_ptr<Mesh> ground(int n, float spacing, std::uint32_t seed) {
    auto m = std::make_shared<Mesh>();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> bump(-0.15f, 0.15f);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float ramp = (x > n / 2 && x < n / 2 + 3 && z < n / 2) ? 1.2f : 0.0f;
            m->positions.push_back(
                {x * spacing, std::sin(x * 0.4f + z * 0.3f) * 0.8f + ramp + bump(rng), z * spacing});
        }
    m->subMeshes.resize(1);
    auto& idx = m->subMeshes[0].indices;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            std::uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    const float w = n * spacing;
    const std::uint32_t wall = static_cast<std::uint32_t>(m->positions.size());
    m->positions.push_back({0, -2, w * 0.8f});
    m->positions.push_back({w, -2, w * 0.8f});
    m->positions.push_back({0, 4, w * 0.8f});
    m->positions.push_back({w, 4, w * 0.8f});
    idx.insert(idx.end(), {wall, wall + 2, wall + 1, wall + 1, wall + 2, wall + 3});
    return m;
}

// A car's hull: a body box and a narrower cabin on it, each corner once.
std::shared_ptr<Mesh> hull() {
    auto m = std::make_shared<Mesh>();
    for (float x : {-0.9f, 0.9f})
        for (float y : {0.3f, 0.9f})
            for (float z : {-2.1f, 2.1f}) m->positions.push_back({x, y, z});
    for (float x : {-0.75f, 0.75f})
        for (float z : {-1.2f, 0.6f}) m->positions.push_back({x, 1.4f, z});
    m->subMeshes.resize(1);
    return m;
}

class PhysicsContactsTest : public testsupport::EngineTest {
  protected:
    Record run(bool reference) {
        engine::Engine::reset();
        loadScene("Contacts", [](Scene&) {});
        Physics::setReferenceContacts(reference);
        Physics::install();
        Record r;
        auto listen = [&r](GameObject* g) { g->addComponent<Listener>()->record = &r; };

        const int n = 30;
        const float spacing = 2.5f;
        auto* road = GameObject::create("Road");
        auto* rc = road->addComponent<MeshCollider>();
        rc->sharedMesh = ground(n, spacing, 5);
        rc->smoothEdges = true;
        // the same ground turned and moved: the mesh's frame is not the world's
        auto* turned = GameObject::create("Turned");
        turned->transform().setPositionAndRotation(
            vec3(90, -0.5f, 20), glm::angleAxis(glm::radians(25.0f), glm::normalize(vec3(0.1f, 1, 0.05f))));
        turned->addComponent<MeshCollider>()->sharedMesh = ground(14, 2.0f, 8);
        auto* floor = GameObject::create("Floor");
        floor->transform().setPosition(vec3(40, -8, 40));
        floor->addComponent<BoxCollider>()->size = vec3(400, 2, 400);
        auto* post = GameObject::create("Post");
        post->transform().setPosition(vec3(30, 1, 38));
        post->addComponent<BoxCollider>()->size = vec3(1.5f, 4, 1.5f);
        // gates across the ground, as a track's checkpoints
        for (int i = 0; i < 3; ++i) {
            auto* gate = GameObject::create("Gate " + std::to_string(i));
            gate->transform().setPosition(vec3(37, 1, 12 + i * 16.0f));
            auto* b = gate->addComponent<BoxCollider>();
            b->size = vec3(80, 8, 1.5f + i);
            b->isTrigger = true;
            listen(gate);
        }

        // cars: a body whose collider is a hull one level down, with a trigger box of its own
        std::vector<Rigidbody*> bodies;
        std::mt19937 rng(4);
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < 6; ++i) {
            auto* car = GameObject::create("Car " + std::to_string(i));
            car->transform().setPositionAndRotation(
                vec3(10 + i * 8.0f, 3 + 0.5f * (i % 3), 6 + (i % 2) * 4.0f),
                glm::angleAxis(0.2f * unit(rng), glm::normalize(vec3(unit(rng), 4, unit(rng)))));
            auto* rb = car->addComponent<Rigidbody>();
            rb->mass = 1200;
            rb->centerOfMass = vec3(0, 0.6f, 0.1f);
            rb->continuousCollision = true;
            auto* h = GameObject::create("Hull " + std::to_string(i), &car->transform());
            auto* mc = h->addComponent<MeshCollider>();
            mc->sharedMesh = hull();
            mc->convex = true;
            mc->friction = 0.3f;
            auto* t = GameObject::create("Body Trigger " + std::to_string(i), &car->transform());
            auto* tb = t->addComponent<BoxCollider>();
            tb->isTrigger = true;
            tb->size = vec3(2.0f, 1.4f, 4.4f);
            tb->center = vec3(0, 0.8f, 0);
            listen(car);
            listen(t);
            bodies.push_back(rb);
        }
        // a plain box body, a ball, and a body of two boxes (the library's own compound)
        auto* crate = GameObject::create("Crate");
        crate->transform().setPosition(vec3(20, 4, 30));
        crate->addComponent<BoxCollider>()->size = vec3(1.2f, 1.0f, 1.6f);
        bodies.push_back(crate->addComponent<Rigidbody>());
        listen(crate);
        auto* ball = GameObject::create("Ball");
        ball->transform().setPosition(vec3(45, 4, 28));
        ball->addComponent<SphereCollider>()->radius = 0.6f;
        bodies.push_back(ball->addComponent<Rigidbody>());
        auto* pair = GameObject::create("Pair");
        pair->transform().setPosition(vec3(55, 4, 34));
        pair->addComponent<BoxCollider>()->size = vec3(1, 1, 1);
        auto* second = GameObject::create("Second", &pair->transform());
        second->transform().setLocalPosition(vec3(0, 0, 1.5f));
        second->addComponent<BoxCollider>()->size = vec3(1, 0.5f, 1);
        bodies.push_back(pair->addComponent<Rigidbody>());
        listen(pair);
        // hulls carried low over the ground, as a car's wheels carry it: mostly a little above
        // the triangles under them, now and then down into them
        std::vector<GameObject*> carried;
        for (int i = 0; i < 3; ++i) {
            auto* c = GameObject::create("Carried " + std::to_string(i));
            c->addComponent<Rigidbody>()->setKinematic(true);
            auto* h = GameObject::create("Carried Hull " + std::to_string(i), &c->transform());
            auto* mc = h->addComponent<MeshCollider>();
            mc->sharedMesh = hull();
            mc->convex = true;
            listen(c);
            carried.push_back(c);
        }
        auto carry = [&](int s) {
            for (int i = 0; i < 3; ++i) {
                const float x = 8 + i * 20.0f + 6 * std::sin(s * 0.03f + i), z = 5 + s * 0.22f;
                const float y = std::sin(x * 0.4f / spacing + z * 0.3f / spacing) * 0.8f - 0.3f + 0.25f +
                                0.3f * std::sin(s * 0.11f + 2 * i);
                carried[i]->transform().setPositionAndRotation(
                    vec3(x, y, z),
                    glm::angleAxis(0.15f * std::sin(s * 0.07f), glm::normalize(vec3(0.3f, 1, 0.2f))));
            }
        };
        carry(0);

        step(1);
        // thrown across the ground: some into each other, some into the wall, the post and off
        // the edge onto the turned ground
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            bodies[i]->setVelocity(vec3(6.0f * unit(rng), -2.0f, 14.0f + 4.0f * unit(rng)));
            bodies[i]->setAngularVelocity(vec3(0.5f * unit(rng), 1.5f * unit(rng), 0.5f * unit(rng)));
        }
        bodies[1]->setVelocity(vec3(-9, 0, 16));  // across the others' paths
        bodies[4]->setVelocity(vec3(22, -1, 3));  // towards the turned ground
        for (int s = 0; s < 260; ++s) {
            carry(s);
            step(1);
            for (auto* b : bodies) {
                r.add(b->transform().position());
                r.add(b->velocity());
                r.add(b->angularVelocity());
            }
        }
        return r;
    }
};

TEST_F(PhysicsContactsTest, LeanAlgorithmsMatchTheLibrarysToTheBit) {
    const Record reference = run(true);
    EXPECT_EQ(Physics::leanContactCounts().singleChildPairs, 0);  // the switch holds
    const Record lean = run(false);
    const auto counts = Physics::leanContactCounts();
    // the scene exercises what the lean algorithms do: skipped and real triangle contacts
    EXPECT_GT(counts.singleChildPairs, 1000);
    EXPECT_GT(counts.trianglesSkipped, 500);
    EXPECT_GT(counts.trianglesPassed, 50);

    int triggers = 0, hits = 0;
    for (auto& e : reference.events) {
        triggers += e.find(" enter ") != std::string::npos;
        hits += e.find(" hit ") != std::string::npos;
    }
    EXPECT_GT(triggers, 10);
    EXPECT_GT(hits, 10);
    ASSERT_EQ(reference.events.size(), lean.events.size());
    for (std::size_t i = 0; i < reference.events.size(); ++i)
        ASSERT_EQ(reference.events[i], lean.events[i]) << "event " << i;
    ASSERT_EQ(reference.values.size(), lean.values.size());
    std::size_t first = reference.values.size();
    for (std::size_t i = 0; i < reference.values.size() && first == reference.values.size(); ++i)
        if (reference.values[i] != lean.values[i]) first = i;
    EXPECT_EQ(first, reference.values.size()) << "first differing value at " << first;
}

}  // namespace
