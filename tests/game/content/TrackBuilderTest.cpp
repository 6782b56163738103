/*
 * Builds shipped tracks into scenes and checks what can be found there by name, tag and ray cast,
 * then feeds the loader spoilt track files and checks the error text. The good tracks go through
 * buildTrack into a BuiltTrack, whose data and pointers are compared with the scene's own objects.
 * The bad ones start as the shipped RacePark_1 file, get one edit, and are written to a temporary
 * content folder and loaded from there. Both parts touch engine-wide state, so the engine is reset
 * between tracks and the content path is put back after each bad-data test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/RacingLine.h"
#include "game/content/CheckPointListCorrector.h"
#include "game/content/TrackBuilder.h"
#include "game/core/DebugModeControl.h"
#include "game/core/DesignData.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class TrackBuilderTest : public testsupport::EngineTest {
  protected:
    // Runs the builder inside the load callback, so the objects are made while that scene loads.
    // The result holds pointers to scene objects; use it before the next Engine::reset.
    game::content::BuiltTrack build(const std::string& name) {
        game::content::BuiltTrack t;
        loadScene(name, [&](Scene&) { t = game::content::buildTrack(name); });
        return t;
    }
};

TEST_F(TrackBuilderTest, ShippedTracksCarryTheRaceObjects) {
    for (const auto& name : game::content::TrackData::shippedTracks()) {
        SCOPED_TRACE(name);
        // Clears the previous track first, since the lookups by tag and name below must find this
        // track's objects and counts only.
        Engine::reset();
        auto t = build(name);
        // checkpoints: tagged container, tagged trigger children in driving order, layer 2
        GameObject* list = GameObject::findWithTag("CheckPointList");
        ASSERT_EQ(list, t.checkPointList);
        ASSERT_EQ(list->transform().childCount(), static_cast<int>(t.data.checkpoints.size()));
        // Below any distance, so a first checkpoint at 0 passes. The strict comparison also
        // rejects two checkpoints at the same place on the line.
        float last = -1;
        for (Transform* c : list->transform().children()) {
            EXPECT_EQ(c->gameObject().tag, "CheckPoint");
            EXPECT_EQ(c->gameObject().layer, GameObject::IgnoreRaycastLayer);
            auto* box = c->gameObject().getComponent<BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger);
            // Positions are turned into distance along the lap through the nearest point of the
            // racing line, so order is judged by driving distance and not by straight-line
            // distance.
            int i = t.racingLine->nearest(c->position());
            float along = t.racingLine->distanceAt(i);
            EXPECT_GT(along, last);  // in driving order along the line
            last = along;
        }
        ASSERT_NE(GameObject::find("Time Challange Gates"), nullptr);
        ASSERT_NE(GameObject::find("Speed Traps"), nullptr);
        EXPECT_EQ(GameObject::findGameObjectsWithTag("TimeChallangeGate").size(), t.data.gates.size());
        // gates in driving order across the road, the last one just before the finish line
        {
            float prev = -1;
            for (Transform* gate : GameObject::find("Time Challange Gates")->transform().children()) {
                EXPECT_EQ(gate->gameObject().tag, "TimeChallangeGate");
                float along = t.racingLine->distanceAt(t.racingLine->nearest(gate->position()));
                EXPECT_GT(along, prev) << gate->gameObject().name;
                prev = along;
            }
            // back() on an empty vector is undefined, so this has to stop the test first. The last
            // checkpoint serves as the finish: with it at 2400, a last gate at 2370 leaves 30 and
            // passes.
            ASSERT_FALSE(t.data.gates.empty());
            EXPECT_LE(t.data.checkpoints.back() - t.data.gates.back(), 40.0f) << "the finish is timed";
        }
        EXPECT_EQ(GameObject::findGameObjectsWithTag("SpeedTrap").size(), t.data.speedTraps.size());
        EXPECT_NE(GameObject::find("Player Car Position"), nullptr);
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(GameObject::find("AI Car Position " + std::to_string(i)), nullptr);
        EXPECT_NE(GameObject::find("Finish MiniMap"), nullptr);
        EXPECT_GT(t.lengthKm, 1.5f);
        EXPECT_LT(t.lengthKm, 4.0f);
        ASSERT_TRUE(t.miniMap);
        // Four bytes for each pixel.
        EXPECT_EQ(t.miniMap->rgba.size(), std::size_t(t.miniMap->width * t.miniMap->height * 4));
        EXPECT_GT(t.miniMapPlacement.width, 100.0f);

        // the road is under every start position and every checkpoint, close below it
        step(1);
        std::vector<GameObject*> spots = {t.playerCarPosition};
        for (auto* a : t.aiCarPositions) spots.push_back(a);
        for (auto* s : spots) {
            RaycastHit hit;
            // The ray starts 1 above the spot and is 5 long, so road up to 4 below the spot is
            // found.
            ASSERT_TRUE(Physics::raycast(s->transform().position() + vec3(0, 1, 0), vec3(0, -1, 0), hit, 5));
            // rfind with position 0 tests whether the name begins with the text.
            EXPECT_EQ(hit.gameObject()->name.rfind("Road Segment", 0), 0u) << hit.gameObject()->name;
        }
        for (Transform* c : list->transform().children()) {
            RaycastHit hit;
            // Casts along the checkpoint's own down direction, which also suits a tilted one. The
            // ray is far longer than the 1.0 allowed, so road that is merely too far away fails
            // with its distance shown and not as a missed ray.
            ASSERT_TRUE(Physics::raycast(c->position(), -c->up(), hit, 50));  // passes its own trigger
            EXPECT_LE(hit.distance, 1.0f);
        }
        for (const char* surface :
             {"Track/Road", "Track/Shoulders", "Track/Wall Left", "Track/Wall Right", "Track/Ground"}) {
            GameObject* g = GameObject::find(surface);
            ASSERT_NE(g, nullptr) << surface;
            EXPECT_NE(g->getComponent<MeshRenderer>(), nullptr);
        }
        EXPECT_NE(GameObject::find("Track/Ground")->getComponent<MeshCollider>(), nullptr);
        EXPECT_GT(GameObject::find("Track/Collision")->transform().childCount(), 20);
    }
}

TEST_F(TrackBuilderTest, OneTrackHasAJumpTheOtherDoesNot) {
    auto a = game::content::TrackData::load("RacePark_1");
    auto b = game::content::TrackData::load("RacePark_2");
    EXPECT_TRUE(a.jumps.empty());
    ASSERT_EQ(b.jumps.size(), 1u);
    // the road rises to the lip of the jump
    auto geo = game::content::TrackGeometry::sample(b);
    const auto& j = b.jumps[0];
    // Compares the lip with a point 5 before the ramp begins. For a lip at 600 and a ramp of 12,
    // that is the height at 600 minus the height at 583.
    EXPECT_NEAR(geo.at(j.at).center.y - geo.at(j.at - j.rampLength - 5).center.y, j.height, 0.3f);
}

TEST_F(TrackBuilderTest, CheckpointHeightCheckRunsInDeveloperModeOnly) {
    game::content::BuiltTrack t;
    loadScene("RacePark_1", [&](Scene&) {
        // The flag is set before buildTrack runs, so developer mode is on while the track is being
        // built.
        GameObject::create("Debug")->addComponent<game::DebugModeControl>()->debugModeOn = true;
        t = game::content::buildTrack("RacePark_1");
    });
    // Child 2 is the one named in the expected warning; the shift is in world space, so the
    // checkpoint's own tilt does not matter.
    t.checkPointList->transform().getChild(2)->translate(vec3(0, 5, 0), Space::World);
    step(2);
    EXPECT_EQ(countLog(LogLevel::Warning, "CheckPoint 2 checkpoint ASAGI indir!!!"), 1);
    // Counts every line with the lower-case word, whatever its level or checkpoint. A total of 1
    // shows that the untouched checkpoints draw no complaint.
    int complaints = 0;
    for (auto& l : logLines) complaints += l.text.find("checkpoint") != std::string::npos;
    EXPECT_EQ(complaints, 1);

    Engine::reset();
    // Without this the warning from the first half would still be found by the last check.
    logLines.clear();
    auto u = build("RacePark_1");  // developer mode is off after a reset
    u.checkPointList->transform().getChild(2)->translate(vec3(0, 60, 0), Space::World);
    step(2);
    EXPECT_FALSE(logged("checkpoint"));
}

// Bad design data stops loading with the file and the field named.
class BadTrackTest : public testsupport::EngineTest {
  protected:
    std::filesystem::path dir;
    std::string saved;
    // The base set-up comes first, and the old content path is saved before it is replaced. The
    // process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    void SetUp() override {
        EngineTest::SetUp();
        saved = Application::contentPath();
        dir = std::filesystem::temp_directory_path() / ("gaterush-tracks-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "tracks");
        Application::setContentPath(dir.string());
    }
    // Undoes SetUp in reverse, with the base class last. The content path is engine-wide, so
    // leaving it changed would send later tests to a deleted folder.
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Application::setContentPath(saved);
        EngineTest::TearDown();
    }
    // Reads from the shipped content folder, not the redirected one, and parses anew on each call,
    // so one case's edit cannot carry over into the next.
    nlohmann::json good() {
        return nlohmann::json::parse(
            std::ifstream(std::string(GATERUSH_CONTENT_DIR) + "/tracks/RacePark_1.json"));
    }
    // Returns the ContentError text, or an empty string if the track loads. The output stream is a
    // temporary, closed at the end of its statement, so the file is complete before load reads it.
    // Any other exception type escapes and fails the test.
    std::string loadError(const nlohmann::json& j) {
        std::ofstream(dir / "tracks" / "RacePark_1.json") << j.dump();
        try {
            game::content::TrackData::load("RacePark_1");
        } catch (const game::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(BadTrackTest, MessagesNameFileAndField) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        const char* field;
    };
    const Case cases[] = {
        {"no width", [](nlohmann::json& j) { j.erase("width"); }, "field 'width': missing"},
        {"text width", [](nlohmann::json& j) { j["width"] = "wide"; }, "field 'width': must be a number"},
        {"steep bank", [](nlohmann::json& j) { j["centerLine"][3]["bank"] = 45; },
         "field 'centerLine[3].bank'"},
        {"out of order", [](nlohmann::json& j) { j["checkpoints"][2] = 10; }, "field 'checkpoints[2]'"},
        {"past the loop", [](nlohmann::json& j) { j["gates"].back() = 99999; }, "field 'gates[6]'"},
        {"short grid", [](nlohmann::json& j) { j["grid"].erase(4); }, "field 'grid': needs 5 slots"},
        {"car off road", [](nlohmann::json& j) { j["grid"][1]["offset"] = 30; }, "field 'grid[1].offset'"},
        {"odd prop", [](nlohmann::json& j) { j["props"][0]["type"] = "tree"; }, "field 'props[0].type'"},
        // sizes: a track scaled by a million, or a width or list past any design, is refused with its field
        {"scaled by 1e6",
         [](nlohmann::json& j) {
             // A point at 300 becomes 300000000, outside the range allowed for any number. The
             // next case makes it 300000, which is inside that range but beyond 20000 m, so the
             // two reach different checks.
             for (auto& p : j["centerLine"]) {
                 p["x"] = p["x"].get<double>() * 1e6;
                 p["z"] = p["z"].get<double>() * 1e6;
             }
         },
         "must lie between -1000000 and 1000000"},
        {"scaled by 1e3",
         [](nlohmann::json& j) {
             for (auto& p : j["centerLine"]) {
                 p["x"] = p["x"].get<double>() * 1e3;
                 p["z"] = p["z"].get<double>() * 1e3;
             }
         },
         "must lie within 20000 m of the origin"},
        {"number beyond a double", [](nlohmann::json& j) { j["width"] = 1e300; },
         "field 'width': must lie between"},
        {"wide road", [](nlohmann::json& j) { j["width"] = 500; }, "field 'width': must be at most 60 m"},
        {"countless gates",
         [](nlohmann::json& j) {
             j["gates"] = nlohmann::json::array();
             // One entry over the limit. The values rise from 0 to 1000, so their order gives no
             // reason to refuse them.
             for (int i = 0; i < 1001; ++i) j["gates"].push_back(i);
         },
         "field 'gates': has 1001 entries; at most 1000"},
        {"two points",
         [](nlohmann::json& j) {
             j["centerLine"] = nlohmann::json::array({{{"x", 0}, {"z", 0}}});
         },
         "field 'centerLine'"},
    };
    for (const auto& c : cases) {
        auto j = good();
        c.edit(j);
        std::string msg = loadError(j);
        // The expected path begins with content/ although the file lies in the temporary folder,
        // so the message must name the file relative to the content root.
        EXPECT_NE(msg.find("content/tracks/RacePark_1.json"), std::string::npos) << c.what << ": " << msg;
        EXPECT_NE(msg.find(c.field), std::string::npos) << c.what << ": " << msg;
    }
    // Text that is not JSON at all must also arrive as a ContentError, not as the JSON library's
    // own exception.
    std::ofstream(dir / "tracks" / "RacePark_1.json") << "{ not json";
    EXPECT_THROW(game::content::TrackData::load("RacePark_1"), game::ContentError);
    EXPECT_THROW(game::content::TrackData::load("../etc/passwd"), game::ContentError);  // not a track name
    EXPECT_THROW(game::content::TrackData::load("Nowhere"), game::ContentError);
}

}  // namespace
