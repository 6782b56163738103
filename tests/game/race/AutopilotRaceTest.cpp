// Whole Time Challenges on the shipped tracks, driven by the autopilot, headless.
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/TrackData.h"
#include "game/core/DebugModeControl.h"
#include "game/core/EventManager.h"
#include "game/race/GUIManager.h"
#include "game/race/RaceAudio.h"
#include "game/race/RaceSession.h"
#include "game/race/ResetCarOnDoubleTap.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "tests/support/EngineFixture.h"

namespace {

class AutopilotRace : public testsupport::EngineTest {
  protected:
    void TearDown() override {
        game::DebugModeControl::SetProfilePilotLevelReader(nullptr);
        EngineTest::TearDown();
    }
    game::RaceResult race(const std::string& track, float gateTimeScale,
                          game::Difficulty d = game::Difficulty::Normal) {
        game::RaceOptions o;
        o.track = track;
        o.difficulty = d;
        o.autopilot = true;
        o.pilotLevel = 1;
        o.gateTimeScale = gateTimeScale;
        game::RaceSession session(o);
        std::string error;
        EXPECT_TRUE(session.start(error)) << error;
        while (!session.finished() && engine::Time::time() < 300.0f) step(1, 1.0f / 60.0f);
        session.collect(!session.finished());
        return session.result();
    }
};

TEST_F(AutopilotRace, EveryShippedTrackFinishesWithAStarOnNormalAtLevelOne) {
    for (const auto& track : game::TrackData::shippedTracks()) {
        SCOPED_TRACE(track);
        engine::Engine::reset();
        auto r = race(track, 1.0f);
        EXPECT_EQ(r.outcome, "finished");
        EXPECT_EQ(r.banner, "RACE FINISHED");
        EXPECT_GE(r.stars, 1);
        EXPECT_EQ(r.gatesPassed, r.gateCount);
        EXPECT_EQ(r.checkpointsPassed, r.checkpointCount);
        EXPECT_GT(r.clockSeconds, 1.0f);
        EXPECT_GT(r.score, 0);
    }
}

TEST_F(AutopilotRace, TooShortAllowancesFailTheRace) {
    for (const auto& track : game::TrackData::shippedTracks()) {
        SCOPED_TRACE(track);
        engine::Engine::reset();
        auto r = race(track, 0.3f);
        EXPECT_EQ(r.outcome, "failed");
        EXPECT_EQ(r.banner, "RACE FAILED");
        EXPECT_EQ(r.clockText, "00:00:00");
        EXPECT_EQ(r.stars, 0);
        EXPECT_LT(r.gatesPassed, r.gateCount);
    }
}

TEST_F(AutopilotRace, PlayerControlsDriveTheCarOnlyAfterGo) {
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.car = 1;
    game::RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    step(2, 1.0f / 60.0f);
    engine::GameObject* car = session.playerCar();
    ASSERT_TRUE(car);
    engine::vec3 start = car->transform().position();
    engine::Input::feedKey(engine::Key::Up, true);
    run(3.0f, 1.0f / 60.0f);  // still counting down
    EXPECT_LT(glm::length(car->transform().position() - start), 1.0f);
    run(3.0f, 1.0f / 60.0f);  // GO! came after about 4 s
    EXPECT_GT(glm::length(car->transform().position() - start), 5.0f);
    engine::Input::feedKey(engine::Key::Up, false);
}

TEST_F(AutopilotRace, RecoverButtonShowsOnlyForASlowCarAfterACrash) {
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.autopilot = true;
    game::RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    run(9.0f, 1.0f / 60.0f);
    auto* car = session.playerCar();
    auto* vc = car->getComponent<engine::VehicleController>();
    auto* recover = session.objects().recover;
    ASSERT_GT(vc->displayedSpeed(), 60.0f);
    // a crash while the car keeps going fast: the window closes without the button
    game::EventManager::Crash(car);
    bool shown = false;
    for (int i = 0; i < 75; ++i) {
        step(1, 1.0f / 60.0f);
        shown = shown || recover->recoverButton->activeSelf();
    }
    EXPECT_FALSE(shown);
    EXPECT_FALSE(recover->isCrashed);
    // a crash that leaves the car slow shows it; pressing it puts the car on its last checkpoint
    vc->canControl = false;
    car->getComponent<engine::Rigidbody>()->setVelocity(engine::vec3(0));
    game::EventManager::Crash(car);
    step(2, 1.0f / 60.0f);
    EXPECT_TRUE(recover->recoverButton->activeSelf());
    recover->ResetCar();
    EXPECT_FALSE(recover->recoverButton->activeSelf());
    EXPECT_TRUE(recover->fadeFromBlack);
}

TEST_F(AutopilotRace, RestartFromThePausePanelRunsAFreshRaceToTheEnd) {
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.autopilot = true;
    game::RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    run(20.0f, 1.0f / 60.0f);
    session.objects().gui->showPauseCanvas();
    run(1.0f, 1.0f / 60.0f);
    session.objects().gui->ReplayFromPause();
    step(2, 1.0f / 60.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(session.objects().timer->getCurrentTime(),
              session.objects().timeChallangeManager->timeChallangesTimeList[0]);
    EXPECT_FALSE(session.objects().screens->isPaused());
    float restartedAt = engine::Time::time();
    while (!session.finished() && engine::Time::time() - restartedAt < 200.0f) step(1, 1.0f / 60.0f);
    session.collect(!session.finished());
    EXPECT_EQ(session.result().outcome, "finished");
    EXPECT_EQ(session.result().gatesPassed, 6);  // counted afresh
}

TEST_F(AutopilotRace, RaceSoundsPlayAndSurviveARestart) {
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.autopilot = true;
    game::RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    for (int round = 0; round < 2; ++round) {
        step(2, 1.0f / 60.0f);
        auto* gate = engine::GameObject::find("RaceSounds/gate");
        ASSERT_TRUE(gate);
        auto* src = gate->getComponent<engine::audio::AudioSource>();
        ASSERT_TRUE(src->clip);
        EXPECT_FALSE(src->isPlaying());
        game::RaceAudio::play(game::RaceAudio::Sound::Gate);
        EXPECT_TRUE(src->isPlaying());
        session.restart();
    }
}

TEST_F(AutopilotRace, UnknownTrackOrCarIsAClearError) {
    struct Case {
        const char* track;
        int car;
        const char* message;
    } cases[] = {{"Nowhere", 0, "no track named 'Nowhere'"},
                 {"RacePark_1", 99, "--car expects a car from 0 to 9"}};
    for (auto& c : cases) {
        game::RaceOptions o;
        o.track = c.track;
        o.car = c.car;
        game::RaceSession s(o);
        std::string error;
        EXPECT_FALSE(s.start(error));
        EXPECT_EQ(error, c.message);
    }
}

TEST_F(AutopilotRace, GateTablesThatDoNotFitTheTrackAreRefused) {
    auto dir = std::filesystem::temp_directory_path() / ("gatetimes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "gatetimes");
    // the shipped worlds, tracks and cars, with gate tables of the test's own
    std::filesystem::create_symlink(std::filesystem::path(GATERUSH_CONTENT_DIR) / "worlds.json", dir / "worlds.json");
    for (const char* sub : {"tracks", "cars", "garage"})
        std::filesystem::create_directory_symlink(std::filesystem::path(GATERUSH_CONTENT_DIR) / sub,
                                                  dir / sub);
    struct Case {
        const char* json;
        game::Difficulty difficulty;
        const char* message;
    } cases[] = {
        {R"({"timeChallanges":[{"dificulty":"Normal","gateTimesForLevel1":[9,9],"gateTimesForLevel10":[9,9],
            "gateTimesForLevel20":[9,9]}]})",
         game::Difficulty::Normal, "field 'timeChallanges[0]' times 2 gates, the track has 6"},
        {R"({"timeChallanges":[{"dificulty":"Normal","gateTimesForLevel1":[9,9,9,9,9,9],
            "gateTimesForLevel10":[9,9,9,9,9,9],"gateTimesForLevel20":[9,9,9,9,9,9]}]})",
         game::Difficulty::Hard, "no table for Hard"},
        {R"({"timeChallanges":[{"dificulty":"Easy"}]})", game::Difficulty::Normal,
         "field 'timeChallanges[0].dificulty' must be Normal, Hard or Challenging"},
        {"{not json", game::Difficulty::Normal, "not valid JSON"},
    };
    for (auto& c : cases) {
        std::ofstream(dir / "gatetimes" / "RacePark_1.json") << c.json;
        engine::Application::setContentPath(dir.string());
        game::RaceOptions o;
        o.track = "RacePark_1";
        o.difficulty = c.difficulty;
        game::RaceSession s(o);
        std::string error;
        EXPECT_FALSE(s.start(error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("RacePark_1.json"), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
