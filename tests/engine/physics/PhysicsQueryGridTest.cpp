// The grids that stand in for the physics library's trees (static objects for ray casts, the
// triangles of a static mesh for rays and contacts) must answer exactly as the trees do: the
// same hits and the same contacts in the same order, or races stop repeating seed for seed.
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

// Rolling ground on a lattice (ties: rays through the lattice's edges and corners meet two or
// more triangles at one distance), long thin strips across it like a road's spans, and a
// vertical face (a wall: flat in plan).
std::shared_ptr<Mesh> terrain(int n, float spacing, std::uint32_t seed) {
    auto m = std::make_shared<Mesh>();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> bump(-0.4f, 0.4f);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x)
            m->positions.push_back({x * spacing, std::sin(x * 0.7f) * 1.5f + bump(rng), z * spacing});
    m->subMeshes.resize(1);
    auto& idx = m->subMeshes[0].indices;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            std::uint32_t a = z * (n + 1) + x, b = a + 1, c = a + n + 1, d = c + 1;
            idx.insert(idx.end(), {a, c, b, b, c, d});
        }
    const float w = n * spacing;
    const std::uint32_t base = static_cast<std::uint32_t>(m->positions.size());
    for (int k = 0; k <= 8; ++k)  // strips across the whole width, raised a little, every third tilted
        for (float side : {0.0f, w})
            m->positions.push_back({side, 2.0f + (k % 3 == 0 ? side * 0.05f : 0.0f), w * 0.3f + k * 1.7f});
    for (std::uint32_t k = 0; k < 8; ++k) {
        std::uint32_t a = base + 2 * k, b = a + 1, c = a + 2, d = a + 3;
        idx.insert(idx.end(), {a, c, b, b, c, d});
    }
    const std::uint32_t wall = static_cast<std::uint32_t>(m->positions.size());
    m->positions.push_back({w * 0.5f, -3, 0});
    m->positions.push_back({w * 0.5f, -3, w});
    m->positions.push_back({w * 0.5f, 6, 0});
    m->positions.push_back({w * 0.5f, 6, w});
    idx.insert(idx.end(), {wall, wall + 2, wall + 1, wall + 1, wall + 2, wall + 3});
    return m;
}

std::uint32_t bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct Record {
    std::vector<std::uint32_t> values;  // every float as its bits: equal means equal to the bit
    std::vector<std::string> names;
    void add(float f) { values.push_back(bits(f)); }
    void add(const vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
};

class PhysicsQueryGridTest : public testsupport::EngineTest {
  protected:
    // The same scene, rays and bodies with the trees or with the grids.
    Record run(bool trees) {
        engine::Engine::reset();
        loadScene("Grid", [](Scene&) {});
        Physics::install();
        Physics::setTreeQueries(trees);
        const float spacing = 1.3f, n = 24;
        auto* ground = GameObject::create("Ground");
        ground->addComponent<MeshCollider>()->sharedMesh = terrain(24, spacing, 7);
        // the same ground turned and moved: rays go into its own frame
        auto* turned = GameObject::create("Turned");
        turned->transform().setPositionAndRotation(
            vec3(60, 1, 10), glm::angleAxis(glm::radians(35.0f), glm::normalize(vec3(0.2f, 1, 0.1f))));
        turned->addComponent<MeshCollider>()->sharedMesh = terrain(12, 2.1f, 9);
        // the world's floor, wider than the grid's columns reach
        auto* floor = GameObject::create("Floor");
        floor->transform().setPosition(vec3(0, -6, 0));
        floor->addComponent<BoxCollider>()->size = vec3(2000, 2, 2000);
        // thin pads and a patch lying a few millimetres above the flat strips: a ray that has
        // met the strip first must still find them (they come later in the grid's lists)
        const float stripZ = n * spacing * 0.3f;
        for (int k = 1; k < 8; k += 3) {
            auto* pad = GameObject::create("Pad " + std::to_string(k));
            pad->transform().setPositionAndRotation(vec3(6 + k * 2.5f, 2.015f, stripZ + k * 1.7f + 0.85f),
                                                    glm::angleAxis(0.2f * k, vec3(0, 1, 0)));
            pad->addComponent<BoxCollider>()->size = vec3(3, 0.02f, 1);
            auto* patch = GameObject::create("Patch " + std::to_string(k));
            auto quad = std::make_shared<Mesh>();
            const float x = 20 + k * 1.5f, z = stripZ + k * 1.7f + 0.2f, y = 2.006f;
            quad->positions = {{x, y, z}, {x + 2, y, z}, {x + 2, y, z + 1.3f}, {x, y, z + 1.3f}};
            quad->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
            patch->addComponent<MeshCollider>()->sharedMesh = quad;
        }
        // boxes and a hull dropped and thrown across the ground: their contacts with it
        std::vector<Rigidbody*> bodies;
        for (int i = 0; i < 6; ++i) {
            auto* g = GameObject::create("Body " + std::to_string(i));
            g->transform().setPositionAndRotation(
                vec3(4 + i * 4.5f, 4 + i * 0.3f, 5 + i * 3.1f),
                glm::angleAxis(0.3f * i, glm::normalize(vec3(1, 0.5f, 0.2f))));
            if (i % 2) {
                g->addComponent<BoxCollider>()->size = vec3(1.8f, 0.8f, 4.2f);
            } else {
                auto* mc = g->addComponent<MeshCollider>();
                mc->sharedMesh = terrain(2, 0.9f, 11 + i);
                mc->convex = true;
            }
            auto* rb = g->addComponent<Rigidbody>();
            rb->mass = 800;
            bodies.push_back(rb);
        }
        step(1);
        for (int i = 0; i < 6; ++i) bodies[i]->setVelocity(vec3(6 - i * 2.0f, 0, 9 - i * 3.0f));

        Record r;
        auto cast = [&](vec3 from, vec3 dir, float reach) {
            RaycastHit hit;
            if (!Physics::raycast(from, dir, hit, reach)) {
                r.names.push_back("-");
                return;
            }
            r.names.push_back(hit.gameObject()->name);
            r.add(hit.point);
            r.add(hit.normal);
            r.add(hit.distance);
        };
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> across(-2.0f, n * spacing + 2.0f), unit(-1.0f, 1.0f);
        for (int i = 0; i < 600; ++i) {
            const vec3 at(across(rng), 8, across(rng));
            cast(at, vec3(0, -1, 0), 1.5f + (i % 7) * 3.0f);                // straight down
            cast(at, vec3(unit(rng) * 0.2f, -1, unit(rng) * 0.2f), 14.0f);  // a wheel on a tilted car
            cast(at + vec3(0, -6, 0), vec3(unit(rng), unit(rng) * 0.3f, unit(rng)), 9.0f);  // a camera's look
        }
        // through the lattice's corners and edges, where triangles tie
        for (int z = 0; z < 10; ++z)
            for (int x = 0; x < 10; ++x) {
                cast(vec3(x * spacing, 8, z * spacing), vec3(0, -1, 0), 20.0f);
                cast(vec3((x + 0.5f) * spacing, 8, (z + 0.5f) * spacing), vec3(0, -1, 0), 20.0f);
            }
        for (int i = 0; i < 200; ++i)
            cast(vec3(60 + unit(rng) * 12, 12, 10 + unit(rng) * 12), vec3(0, -1, 0), 40.0f);
        // over the pads and patches on the strips
        for (int i = 0; i < 300; ++i)
            cast(vec3(across(rng), 8, stripZ + (unit(rng) + 1) * 7.0f), vec3(unit(rng) * 0.05f, -1, 0),
                 12.0f);
        cast(vec3(-500, 5, 3), vec3(1, 0, 0.001f), 1000.0f);  // across everything: the broadphase walk

        for (int s = 0; s < 150; ++s) {
            step(1);
            for (auto* b : bodies) {
                r.add(b->transform().position());
                r.add(b->velocity());
            }
        }
        return r;
    }
};

TEST_F(PhysicsQueryGridTest, RaysAndContactsMatchTheTreesToTheBit) {
    const Record trees = run(true), grids = run(false);
    ASSERT_EQ(trees.names.size(), grids.names.size());
    int hits = 0, differ = 0;
    for (std::size_t i = 0; i < trees.names.size(); ++i) {
        hits += trees.names[i] != "-";
        if (trees.names[i] != grids.names[i] && ++differ < 5)
            ADD_FAILURE() << "ray " << i << ": trees hit " << trees.names[i] << ", grids " << grids.names[i];
    }
    EXPECT_GT(hits, 1000);  // the rays meet the meshes, not only the floor
    ASSERT_EQ(trees.values.size(), grids.values.size());
    std::size_t first = trees.values.size();
    for (std::size_t i = 0; i < trees.values.size() && first == trees.values.size(); ++i)
        if (trees.values[i] != grids.values[i]) first = i;
    EXPECT_EQ(first, trees.values.size()) << "first differing value at " << first;
}

}  // namespace
