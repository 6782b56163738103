#include <gtest/gtest.h>

#include <set>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/TrackData.h"
#include "game/content/TrackLook.h"
#include "game/content/TrackScenery.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace game::content;

namespace {

class TrackSceneryTest : public testsupport::EngineTest {};

float lowestRoad(const TrackGeometry& g) {
    float y = 1e9f;
    for (auto& s : g.samples) y = std::min(y, s.center.y);
    return y - 0.4f;
}

// Every shipped track: nothing stands on the road or inside its walls, the same track always
// gets the same scenery, and each world brings its own things.
TEST_F(TrackSceneryTest, EveryTrackKeepsItsSceneryOffTheRoadAndTheSameEachTime) {
    for (const std::string& name : TrackData::shippedTracks()) {
        SCOPED_TRACE(name);
        TrackData d = TrackData::load(name);
        TrackGeometry g = TrackGeometry::sample(d);
        WorldLook look = worldLookForTrack(name);
        TrackSceneryPlan plan = planScenery(d, g, look, lowestRoad(g));
        ASSERT_GT(plan.items.size(), 200u);
        std::set<SceneryItem::Kind> kinds;
        std::vector<vec2> at;
        for (const auto& it : plan.items) at.push_back(vec2(it.position.x, it.position.z));
        const std::vector<float> clearances = clearancesFromRoad(d, g, at);
        for (std::size_t k = 0; k < plan.items.size(); ++k) {
            const SceneryItem& it = plan.items[k];
            kinds.insert(it.kind);
            // pillars stand under their own road and parapets line it; all else clears the walls
            if (it.kind == SceneryItem::Kind::Pillar || it.kind == SceneryItem::Kind::Parapet) continue;
            const float clear = clearances[k];
            ASSERT_GE(clear + 0.01f, std::min(it.radius, 0.5f))
                << "kind " << int(it.kind) << " at " << it.position.x << ", " << it.position.z;
            if (it.kind != SceneryItem::Kind::Boat && it.kind != SceneryItem::Kind::Footbridge) {
                ASSERT_LE(plan.water.depthAt(it.position.x, it.position.z), 0.0f) << "kind " << int(it.kind);
            }
        }
        // the road itself stays dry
        for (std::size_t i = 0; i < g.samples.size(); i += 7) {
            if (plan.water.shape == WaterArea::Shape::Lake) {
                ASSERT_LE(plan.water.depthAt(g.samples[i].center.x, g.samples[i].center.z), 0.0f);
            }
        }

        TrackSceneryPlan again = planScenery(d, g, look, lowestRoad(g));
        ASSERT_EQ(again.items.size(), plan.items.size());
        for (std::size_t i = 0; i < plan.items.size(); ++i)
            ASSERT_EQ(again.items[i].position, plan.items[i].position);

        using K = SceneryItem::Kind;
        EXPECT_TRUE(kinds.count(K::Fence));
        if (look.world == "Airport") {
            EXPECT_TRUE(kinds.count(K::Hangar) && kinds.count(K::Plane));
        } else if (look.world == "Canal") {
            EXPECT_EQ(plan.water.shape, WaterArea::Shape::Canal);
            EXPECT_TRUE(kinds.count(K::Boat) && kinds.count(K::Footbridge) && kinds.count(K::Parapet));
        } else if (look.world == "Lake Shore") {
            EXPECT_EQ(plan.water.shape, WaterArea::Shape::Lake);
            EXPECT_TRUE(kinds.count(K::Boat) && kinds.count(K::Pine));
        } else if (look.world == "Desert") {
            EXPECT_TRUE(kinds.count(K::Cactus) && kinds.count(K::Mesa));
        } else {
            EXPECT_TRUE(kinds.count(K::Tree) && kinds.count(K::Grandstand));
        }
    }
}

// The scenery draws in a few merged batches, none of which collides. Each batch is built round
// its own square and stands there, so the renderer's draw distance (measured from the object)
// culls it: a mesh left at the world's origin would never be culled. The small things go first.
TEST_F(TrackSceneryTest, SceneryIsBatchedIntoAFewMeshesWithoutColliders) {
    loadScene("Canal_1", [&](Scene&) {
        TrackData d = TrackData::load("Canal_1");
        TrackGeometry g = TrackGeometry::sample(d);
        WorldLook look = worldLookForTrack("Canal_1");
        auto* root = GameObject::create("Track");
        TrackSceneryPlan plan = planScenery(d, g, look, lowestRoad(g));
        buildScenery(plan, d, look, &root->transform());
        auto renderers = GameObject::findObjectsOfType<MeshRenderer>();
        EXPECT_LT(renderers.size(), 250u);  // of which only the squares in view and in reach draw
        EXPECT_GT(plan.items.size(), renderers.size() * 5);
        std::size_t vertices = 0;
        bool water = false;
        float nearest = 1e9f, farthest = 0;
        for (auto* r : renderers) {
            ASSERT_TRUE(r->mesh);
            vertices += r->mesh->positions.size();
            water = water || r->gameObject().name == "Water";
            if (r->gameObject().name.find("Scenery") != std::string::npos) {
                SCOPED_TRACE(r->gameObject().name);
                EXPECT_GT(r->drawDistance, 0.0f);
                EXPECT_LE(r->drawDistance, look.fogEnd);
                nearest = std::min(nearest, r->drawDistance);
                farthest = std::max(farthest, r->drawDistance);
                float reach = 0;
                for (const vec3& p : r->mesh->positions) reach = std::max(reach, glm::length(vec2(p.x, p.z)));
                EXPECT_LT(reach, 150.0f);  // a square's corner and the things standing over its edge
                EXPECT_GT(glm::length(r->transform().position()), 1.0f);
            }
            EXPECT_EQ(r->gameObject().getComponent<Collider>(), nullptr);
            EXPECT_EQ(r->mesh->colors.size(), r->mesh->positions.size());
        }
        EXPECT_TRUE(water);
        EXPECT_LT(nearest, farthest / 2);
        EXPECT_LT(vertices, 400'000u);  // the frame budget on a software renderer
    });
}

}  // namespace
