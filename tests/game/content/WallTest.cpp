// The track keeps its cars: walls no car can vault or pass at the fastest speed any car reaches,
// and walls at the world's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/CarTemplates.h"
#include "game/content/TrackBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// The fastest any shipped car goes on the ground: its best engine tuning, under boost.
float fastestCarSpeed() {
    float fastest = 0;
    for (const auto& name : game::content::CarDesign::shippedCars()) {
        auto c = game::content::CarDesign::load(name);
        float shown = std::max(c.topSpeedShown, c.engine.max);
        fastest = std::max(fastest, game::content::realSpeedFromShown(shown) * c.nitroTopSpeedMultiplier);
    }
    return fastest;  // km/h
}

class WallTest : public testsupport::EngineTest {
  protected:
    game::content::BuiltTrack track;
    GameObject* car = nullptr;

    // Puts the fastest car on the track at `pos` heading `dir`, at `kmh`, flat out with the
    // steering held at `steer`.
    void launch(const std::string& name, vec3 pos, vec3 dir, float kmh, float steer) {
        Engine::reset();
        loadScene(name, [&](Scene&) {
            track = game::content::buildTrack(name);
            auto* tmpl = game::content::buildCarTemplate(2, game::content::CarRole::Player);
            dir.y = 0;
            car = instantiate(*tmpl, pos, math::lookRotation(glm::normalize(dir)));
        });
        PlayerCarInput::source() = [steer](const VehicleController&) {
            DrivingInput in;
            in.throttle = 1;
            in.boost = true;
            in.steer = steer;
            return in;
        };
        step(1);
        car->getComponent<Rigidbody>()->setVelocity(car->transform().forward() * (kmh / 3.6f));
    }
    // How far the car is from the road's centre, across it, and how far below the road.
    void where(float& across, float& below, float& halfWidth) const {
        vec3 p = car->transform().position();
        float best = 1e9f;
        for (auto& s : track.geometry.samples)
            if (float d = glm::length(s.center - p); d < best) {
                best = d;
                across = std::abs(glm::dot(p - s.center, s.right));
                below = s.center.y - p.y;
                halfWidth = s.halfWidth;
            }
    }
};

// One test per track, so the tracks run side by side.
class WallTestPerTrack : public WallTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(WallTestPerTrack, NoCarLeavesTheTrackOverOrThroughTheWalls) {
    const float fastest = fastestCarSpeed() * 1.05f;
    ASSERT_GT(fastest, 250.0f);
    const std::string& name = GetParam();
    {
        for (float kmh : {160.0f, fastest})
            for (float angle : {10.0f, 25.0f, 45.0f, 70.0f})
                for (float steer : {0.0f, 1.0f})
                    for (float at = 100; at < 2000; at += 250) {
                        SCOPED_TRACE(name + " at " + std::to_string(int(at)) + " m, " +
                                     std::to_string(int(kmh)) + " km/h, " + std::to_string(int(angle)) +
                                     " deg, steer " + std::to_string(int(steer)));
                        auto s =
                            game::content::TrackGeometry::sample(game::content::TrackData::load(name)).at(at);
                        vec3 dir = s.forward * std::cos(glm::radians(angle)) +
                                   s.right * std::sin(glm::radians(angle));
                        launch(name, s.center + s.right * (s.halfWidth - 4.0f) + vec3(0, 0.3f, 0), dir, kmh,
                               steer);
                        run(3.0f);
                        float across = 0, below = 0, halfWidth = 0;
                        where(across, below, halfWidth);
                        EXPECT_LT(across, halfWidth + track.data.shoulder + 0.5f);
                        EXPECT_LT(below, 2.0f);
                    }
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, WallTestPerTrack,
                         ::testing::ValuesIn(game::content::TrackData::shippedTracks()),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST_F(WallTest, TheWorldEndsInWalls) {
    for (const auto& name : game::content::TrackData::shippedTracks()) {
        SCOPED_TRACE(name);
        // on the ground outside the track, heading straight for the edge of the world
        auto g = game::content::TrackGeometry::sample(game::content::TrackData::load(name));
        vec3 mn(1e9f), mx(-1e9f);
        for (auto& s : g.samples) {
            mn = glm::min(mn, s.center);
            mx = glm::max(mx, s.center);
        }
        launch(name, vec3(mx.x + 250, mn.y + 0.5f, (mn.z + mx.z) / 2), vec3(1, 0, 0), fastestCarSpeed(), 0);
        run(5.0f);
        EXPECT_GT(car->transform().position().y, mn.y - 3.0f);
        EXPECT_LT(car->transform().position().x, mx.x + 300.0f);
    }
}

}  // namespace
