// A track has one scene: the track's objects, then the race objects for the garage's choice, with
// the installers of the chosen game type after the shared ones.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/garage/GarageManager.h"
#include "game/race/CreateCarOnLevel.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/TrackScene.h"
#include "tests/support/EngineFixture.h"

namespace {

class TrackSceneTest : public testsupport::EngineTest {
  protected:
    std::vector<std::uint64_t> added;
    void TearDown() override {
        for (auto id : added) game::removeRaceObjectInstaller(id);
        EngineTest::TearDown();
    }
    // what the menu does before it loads a track: the choice lives on "GameManager"
    void choose(game::GameTypes type, int car) {
        auto* gm = engine::GameObject::create("GameManager");
        auto* garage = gm->addComponent<game::GarageManager>();
        garage->selectedGameType.gameType = type;
        garage->selectedGameType.difficulty = game::Difficulty::Normal;
        game::GarageManager::selectedCarIndex = car;
    }
};

TEST_F(TrackSceneTest, TheTrackSceneBuildsTheRaceForTheChosenEntry) {
    std::vector<std::string> calls;
    added.push_back(game::addRaceObjectInstaller(std::nullopt, [&](game::TrackScene& s) {
        calls.push_back("every type, car " + std::to_string(s.car));
        EXPECT_NE(s.race.raceManager, nullptr);  // after the shared race objects
    }));
    added.push_back(game::addRaceObjectInstaller(
        game::GameTypes::TimeChallange, [&](game::TrackScene&) { calls.push_back("time challenge"); }));
    added.push_back(game::addRaceObjectInstaller(game::GameTypes::AIRace,
                                                 [&](game::TrackScene&) { calls.push_back("ai race"); }));
    game::registerTrackScenes();
    game::registerTrackScenes();  // again: harmless

    engine::SceneManager::loadScene("RacePark_1");  // no choice: the bare track
    EXPECT_EQ(engine::GameObject::findObjectOfType<game::CreateCarOnLevel>(), nullptr);
    EXPECT_NE(engine::GameObject::find("Player Car Position"), nullptr);
    EXPECT_TRUE(calls.empty());

    choose(game::GameTypes::TimeChallange, 1);
    engine::SceneManager::loadScene("RacePark_1");
    EXPECT_NE(engine::GameObject::findObjectOfType<game::CreateCarOnLevel>(), nullptr);
    EXPECT_NE(engine::GameObject::findObjectOfType<game::TimeChallangeManager>(), nullptr);
    EXPECT_EQ(game::currentTrackScene().track, "RacePark_1");
    EXPECT_FALSE(game::currentTrackScene().gateTimes.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"every type, car 1", "time challenge"}));
}

TEST_F(TrackSceneTest, AnotherBuilderForATrackNameIsAnError) {
    game::registerTrackScenes();
    EXPECT_THROW(engine::SceneManager::registerScene(
                     "RacePark_2", [](engine::Scene&) {}, "a race session"),
                 std::logic_error);
}

}  // namespace
