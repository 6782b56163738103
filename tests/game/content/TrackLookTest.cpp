/*
 * Checks how a track's name becomes a look and how that look reaches the screen. The name resolves
 * to a world, and the world's look feeds the sky, which is read back from the shared
 * RenderSettings state. The kerb case needs a scene load around buildTrack, because it finds the
 * finished mesh by object name. The water case needs no scene, only a material and the texture it
 * names.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/content/TrackBuilder.h"
#include "game/content/TrackLook.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using game::content::WorldLook;

namespace {

class TrackLookTest : public testsupport::EngineTest {};

TEST_F(TrackLookTest, TheLookComesFromTheTracksWorld) {
    EXPECT_EQ(game::content::worldLookForTrack("RacePark_1").world, "Race Park");
    EXPECT_EQ(game::content::worldLookForTrack("RacePark_1").ground, WorldLook::Ground::Grass);
    EXPECT_EQ(game::content::worldLook("Desert").ground, WorldLook::Ground::Sand);
    // a track no world lists still gets a whole look
    EXPECT_EQ(game::content::worldLookForTrack("Nowhere").world, "Race Park");
}

TEST_F(TrackLookTest, FogTakesTheHorizonColourAndTheSunStandsOppositeItsLight) {
    const WorldLook look = game::content::worldLook("Desert");
    // The light heads down and towards +x and +z, so the sun has to stand above the horizon,
    // towards -x and -z.
    const vec3 lightForward = glm::normalize(vec3(0.5f, -0.7f, 0.5f));
    game::content::applySky(look, lightForward);
    const auto& env = RenderSettings::state();
    EXPECT_TRUE(env.fog);
    EXPECT_EQ(env.fogColor, env.skyHorizonColor);
    EXPECT_GT(env.sunDirection.y, 0.0f);
    EXPECT_LT(
        glm::dot(vec3(env.sunDirection.x, 0, env.sunDirection.z), vec3(lightForward.x, 0, lightForward.z)),
        0.0f);
}

TEST_F(TrackLookTest, KerbsLineTheCornersNotTheWholeLoop) {
    game::content::BuiltTrack t;
    loadScene("RacePark_1", [&](Scene&) { t = game::content::buildTrack("RacePark_1"); });
    GameObject* kerbs = GameObject::find("Track/Kerbs");
    if (!kerbs) kerbs = GameObject::find("Kerbs");
    ASSERT_NE(kerbs, nullptr);
    auto* r = kerbs->getComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_FALSE(r->materials.empty());
    EXPECT_FALSE(r->materials[0]->mainTexture.empty());
    // four corners a span and side; a kerb on every span would be a road-long stripe
    const std::size_t spans = t.geometry.samples.size();
    // With 400 samples, for example, the mesh must hold fewer than 300 kerb spans, which is 2400
    // vertices.
    const std::size_t kerbSpans = r->mesh->positions.size() / 8;
    EXPECT_GT(kerbSpans, 0u);
    EXPECT_LT(kerbSpans, spans * 3 / 4);
    // each kerb sits at the road's edge, not out in the field
    for (std::size_t i = 0; i < r->mesh->positions.size(); ++i) {
        const vec3& p = r->mesh->positions[i];
        float nearest = 1e9f;
        // The distance runs to the nearest sample's centre, so the limit has to cover half the
        // road's width and the gap between samples.
        for (const auto& s : t.geometry.samples) nearest = std::min(nearest, glm::length(p - s.center));
        ASSERT_LT(nearest, 20.0f) << "kerb vertex " << i;
    }
}

TEST_F(TrackLookTest, WaterMovesAsTwoPicturesDriftingAcrossEachOtherThatLeaveItsColourAlone) {
    Material water("Water", shaders::Transparent);
    game::content::animateWater(water);
    const vec2 drift = water.getTextureScroll("_MainTex"), ripples = water.getTextureScroll("_DetailTex");
    EXPECT_GT(glm::length(drift), 0.0f);
    EXPECT_GT(glm::length(ripples), glm::length(drift)) << "the ripples run faster than the drift";
    // A dot product of unit vectors below 0.5 means the two directions are more than 60 degrees
    // apart.
    EXPECT_LT(glm::dot(glm::normalize(drift), glm::normalize(ripples)), 0.5f) << "and across it";
    // laid over the water doubled, so a mean of mid grey keeps the water's colour
    auto img = TextureStore::get(water.getTexture("_DetailTex"));
    ASSERT_TRUE(img);
    double sum = 0;
    // A pixel takes four bytes, so stepping by 4 reads the red channel alone.
    for (std::size_t i = 0; i < img->rgba.size(); i += 4) sum += img->rgba[i];
    // The tolerance lets the mean red lie between about 112 and 143 out of 255.
    EXPECT_NEAR(sum / (img->rgba.size() / 4) / 255.0, 0.5, 0.06);
}

}  // namespace
