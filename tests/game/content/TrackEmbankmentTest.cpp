// The banks under raised road: every shipped track's raised stretches stand on them, down to the
// ground, and where another stretch of road or the canal passes beneath the road stays a bridge.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/TrackData.h"
#include "game/content/TrackEmbankment.h"
#include "game/content/TrackLook.h"
#include "game/content/TrackScenery.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace game::content;

namespace {

class TrackEmbankmentTest : public testsupport::EngineTest {};

TEST_F(TrackEmbankmentTest, RaisedRoadStandsOnBanksDownToTheGroundAndBridgesWhatPassesUnder) {
    for (const std::string& name : TrackData::shippedTracks()) {
        SCOPED_TRACE(name);
        loadScene(name, [&](Scene&) {
            const TrackData d = TrackData::load(name);
            const TrackGeometry g = TrackGeometry::sample(d);
            const WorldLook look = worldLookForTrack(name);
            float groundY = 1e9f, top = -1e9f;
            for (auto& s : g.samples) {
                groundY = std::min(groundY, s.center.y);
                top = std::max(top, s.center.y);
            }
            groundY -= 0.4f;  // as the track builder lays the ground
            const WaterArea water = planScenery(d, g, look, groundY).water;
            auto* root = GameObject::create("Track");
            const EmbankmentStats stats = buildEmbankments(d, g, look, water, groundY, &root->transform());
            int raised = 0;
            for (auto& s : g.samples) raised += s.center.y - groundY > 2.0f ? 1 : 0;
            if (raised == 0) return;  // a flat track needs none
            EXPECT_GT(stats.banked, 0);

            auto* bank = GameObject::find("Track/" + d.name + " Embankment");
            ASSERT_NE(bank, nullptr);
            const Mesh& m = *bank->getComponent<MeshRenderer>()->mesh;
            int onGround = 0;
            for (std::uint32_t v : m.subMeshes[0].indices) {
                const vec3& p = m.positions[v];
                ASSERT_GE(p.y, groundY - 0.1f);
                ASSERT_LE(p.y, top);
                onGround += p.y < groundY ? 1 : 0;
                // never over the canal, nor over a stretch of road lower down
                ASSERT_LE(water.depthAt(p.x, p.z), 0.0f) << p.x << ", " << p.z;
                for (auto& s : g.samples) {
                    const float across = glm::length(vec2(p.x - s.center.x, p.z - s.center.z));
                    ASSERT_FALSE(across < s.halfWidth + d.shoulder && p.y > s.center.y + 0.5f)
                        << "bank at " << p.x << ", " << p.y << ", " << p.z << " over the road at "
                        << s.distance;
                }
            }
            EXPECT_GT(onGround, 0) << "the banks reach the ground";
            // a crossing or the canal under raised road makes a bridge with an underside
            bool crossing = false;
            for (std::size_t i = 0; i < g.samples.size() && !crossing; ++i)
                for (std::size_t k = 0; k < g.samples.size() && !crossing; ++k) {
                    const vec3 a = g.samples[i].center, b = g.samples[k].center;
                    crossing = a.y - b.y > 4 && glm::length(vec2(a.x - b.x, a.z - b.z)) < 15;
                }
            if (crossing) {
                EXPECT_GT(stats.bridged, 0);
                EXPECT_NE(GameObject::find("Track/" + d.name + " Bridge Deck"), nullptr);
            }
        });
    }
}

}  // namespace
