// Whole Time Challenges on the shipped tracks, driven by the autopilot, headless.
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "engine/vehicle/VehicleController.h"
#include "game/content/TrackData.h"
#include "game/core/DebugModeControl.h"
#include "game/core/EventManager.h"
#include "game/garage/GarageManager.h"
#include "game/race/CarAutoReset.h"
#include "game/race/CarSounds.h"
#include "game/race/CheckPointList.h"
#include "game/race/GUIManager.h"
#include "game/race/NitroBoost.h"
#include "game/race/RaceAudio.h"
#include "game/race/RaceSession.h"
#include "game/race/ResetCarOnDoubleTap.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "tests/support/EngineFixture.h"

namespace {

// Runs sessions in simulated time with fixed steps of 1/60 s, so the results do not depend on how
// fast the machine is.
class AutopilotRace : public testsupport::EngineTest {
  protected:
    // The level reader is set through a static call and would outlast the test, so it is cleared
    // before the engine itself is taken down.
    void TearDown() override {
        game::DebugModeControl::SetProfilePilotLevelReader(nullptr);
        EngineTest::TearDown();
    }
    // Drives one race to its end and returns the outcome by value, as the session is gone once
    // this returns. The limit of 300 s is compared with the engine's total time, not with the time
    // since this race began, so a caller running several races resets the engine before each.
    game::RaceOutcome race(const std::string& track, float gateTimeScale,
                           game::Difficulty d = game::Difficulty::Normal) {
        game::RaceOptions o;
        o.track = track;
        o.difficulty = d;
        o.autopilot = true;
        o.pilotLevel = 1;
        o.gateTimeScale = gateTimeScale;
        game::RaceSession session(o);
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT can be used just in functions that return
        // void.
        EXPECT_TRUE(session.start(error)) << error;
        while (!session.finished() && engine::Time::time() < 300.0f) step(1, 1.0f / 60.0f);
        EXPECT_TRUE(session.finished()) << "the race did not end";
        // The outcome is gathered by collect(), so it has to run before outcome() is read, also
        // when the loop gave up on time.
        session.collect();
        return session.outcome();
    }
};

// Gate allowances are unscaled here (1.0) and the pilot is at level 1, so a failure on a track
// means that its gate table is too tight for the autopilot or that the track cannot be driven
// through.
TEST_F(AutopilotRace, EveryShippedTrackFinishesWithAStarOnNormalAtLevelOne) {
    for (const auto& track : game::content::TrackData::shippedTracks()) {
        SCOPED_TRACE(track);
        engine::Engine::reset();
        auto r = race(track, 1.0f);
        EXPECT_TRUE(r.ended && r.success);
        EXPECT_EQ(r.failure, game::RaceFailure::None);
        EXPECT_GE(r.stars, 1);
        EXPECT_EQ(r.gatesPassed, r.gateCount);
        EXPECT_EQ(r.checkpointsPassed, r.checkpointCount);
        EXPECT_GT(r.clockSeconds, 1.0f);
        EXPECT_EQ(r.timeLeft(), r.clockSeconds);
        EXPECT_GT(r.raceSeconds, 20.0f);
        // One split for each gate passed, in passing order. Equal neighbours would still count as
        // sorted; a split smaller than the one before would not.
        ASSERT_EQ(r.gateSplits.size(), static_cast<std::size_t>(r.gatesPassed));
        EXPECT_TRUE(std::is_sorted(r.gateSplits.begin(), r.gateSplits.end()));
        EXPECT_GT(r.score, 0);
    }
}

// With a scale of 0.3 an allowance of 10 s shrinks to 3 s, too little for the autopilot, so the
// clock ends each race before the last gate.
TEST_F(AutopilotRace, TooShortAllowancesFailTheRace) {
    for (const auto& track : game::content::TrackData::shippedTracks()) {
        SCOPED_TRACE(track);
        engine::Engine::reset();
        auto r = race(track, 0.3f);
        EXPECT_TRUE(r.ended);
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.failure, game::RaceFailure::TimeRanOut);
        // Compared exactly: the clock has to stop at zero and not keep the small negative rest of
        // the frame in which it ran out.
        EXPECT_EQ(r.clockSeconds, 0.0f);
        EXPECT_EQ(r.stars, 0);
        EXPECT_LT(r.gatesPassed, r.gateCount);
    }
}

// No autopilot here: the key is pressed once and stays down through the count-down, so the car
// must ignore it before GO and obey it afterwards without a new press.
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
    // Taken after two frames, once the player's car is there. Both distances below are measured
    // from this point.
    engine::vec3 start = car->transform().position();
    engine::Input::feedKey(engine::Key::Up, true);
    run(3.0f, 1.0f / 60.0f);  // still counting down
    EXPECT_LT(glm::length(car->transform().position() - start), 1.0f);
    // About 6 s have passed by the end of this run, which leaves some 2 s of driving after GO,
    // enough for more than 5 units.
    run(3.0f, 1.0f / 60.0f);  // GO! came after about 4 s
    EXPECT_GT(glm::length(car->transform().position() - start), 5.0f);
    // Input is fed through static calls, so the key is released rather than left down for whatever
    // runs next.
    engine::Input::feedKey(engine::Key::Up, false);
}

// Holding brake from the grid reverses the car over the finish line behind it: that must never
// end the race, on any track in the content folder.
TEST_F(AutopilotRace, ReversingFromTheGridNeverFinishes) {
    // Read from the folder instead of the list of shipped tracks, so a track file that is not on
    // that list is tested too.
    std::vector<std::string> tracks;
    for (auto& f :
         std::filesystem::directory_iterator(std::filesystem::path(GATERUSH_CONTENT_DIR) / "tracks"))
        if (f.path().extension() == ".json") tracks.push_back(f.path().stem().string());
    // Without this check an empty folder would skip the loop and pass the test.
    ASSERT_FALSE(tracks.empty());
    for (const auto& track : tracks) {
        SCOPED_TRACE(track);
        engine::Engine::reset();
        game::RaceOptions o;
        o.track = track;
        o.gateTimeScale = 20.0f;  // the clock must not end the race first
        game::RaceSession session(o);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        std::vector<bool> ends;
        int finishLineCrossings = 0;
        // Stays 0 until the scene is up. No crossing can be counted before then, as index + 1
        // would have to be 0. Afterwards the last checkpoint is the finish line: with 8 of them,
        // index 7.
        int checkpointCount = 0;
        // Both listeners hold references to locals of this loop round, which is why they are
        // removed at its end, before the next track adds its own.
        game::EventManager::OnGameOver.add(this,
                                           std::function<void(bool)>([&](bool ok) { ends.push_back(ok); }));
        game::EventManager::OnCheckPointEntered.add(
            this, std::function<void(engine::GameObject*, int)>([&](engine::GameObject* car, int index) {
                if (car == session.playerCar() && index + 1 == checkpointCount) ++finishLineCrossings;
            }));
        step(2, 1.0f / 60.0f);
        auto* listGO = engine::GameObject::findWithTag("CheckPointList");
        ASSERT_NE(listGO, nullptr);
        checkpointCount =
            static_cast<int>(listGO->getComponent<game::CheckPointList>()->CheckPointArray().size());
        ASSERT_GT(checkpointCount, 1);
        engine::Input::feedKey(engine::Key::Down, true);
        run(40.0f, 1.0f / 60.0f);
        engine::Input::feedKey(engine::Key::Down, false);
        // Guards the test itself: if the car never rolled back over the line, the checks below
        // would pass without having tested anything.
        EXPECT_GE(finishLineCrossings, 1) << "the car never reached the finish line behind the grid";
        // A false entry, a lost race, is allowed here; the one thing ruled out is an end reported
        // as a success.
        EXPECT_TRUE(std::find(ends.begin(), ends.end(), true) == ends.end());
        session.collect();
        EXPECT_FALSE(session.finished() && session.outcome().success);
        game::EventManager::OnGameOver.remove(this);
        game::EventManager::OnCheckPointEntered.remove(this);
    }
}

TEST_F(AutopilotRace, RecoverButtonShowsOnlyForASlowCarAfterACrash) {
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.autopilot = true;
    game::RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    // The count-down takes about 4 s, so the autopilot has had some 5 s to pick up the speed
    // checked below.
    run(9.0f, 1.0f / 60.0f);
    auto* car = session.playerCar();
    auto* vc = car->getComponent<engine::VehicleController>();
    auto* recover = session.objects().recover;
    ASSERT_GT(vc->displayedSpeed(), 60.0f);
    // a crash while the car keeps going fast: the window closes without the button
    game::EventManager::Crash(car);
    // Gathered over all 75 frames (1.25 s), since a button that showed up for a single frame would
    // be missed by a look at the end. By then isCrashed must be false again, which means the crash
    // window has closed.
    bool shown = false;
    for (int i = 0; i < 75; ++i) {
        step(1, 1.0f / 60.0f);
        shown = shown || recover->recoverButton->activeSelf();
    }
    EXPECT_FALSE(shown);
    EXPECT_FALSE(recover->isCrashed);
    // a crash that leaves the car slow shows it; pressing it puts the car on its last checkpoint
    vc->canControl = false;
    // Stopped by hand, with control taken away first so that the autopilot cannot speed the car up
    // again in the two frames before the button is checked.
    car->getComponent<engine::Rigidbody>()->setVelocity(engine::vec3(0));
    game::EventManager::Crash(car);
    step(2, 1.0f / 60.0f);
    EXPECT_TRUE(recover->recoverButton->activeSelf());
    const engine::vec3 crashedAt = car->transform().position();
    // Called directly, with no frame before the checks. Physics has therefore not moved the car
    // yet, which is what allows the tight position tolerance of 1e-3 below.
    recover->ResetCar();
    EXPECT_FALSE(recover->recoverButton->activeSelf());
    EXPECT_TRUE(recover->fadeFromBlack);
    // the car now stands on the checkpoint it passed last, facing the next one
    const auto& cps = engine::GameObject::findWithTag("CheckPointList")->transform().children();
    const int last = recover->lastCheckPointIndex;
    // Keeps both cps[last] and cps[last + 1] in range: the car must have passed a checkpoint, and
    // that one must not be the last of the track.
    ASSERT_GE(last, 0);
    ASSERT_LT(last + 1, static_cast<int>(cps.size()));
    const engine::vec3 at = car->transform().position();
    EXPECT_GT(glm::length(at - crashedAt), 5.0f);
    // The car is set down 0.1 above the checkpoint's own position, so the comparison adds the same
    // lift.
    EXPECT_LT(glm::length(at - (cps[last]->position() + engine::vec3(0, 0.1f, 0))), 1e-3f);
    engine::vec3 ahead = cps[last + 1]->position() - at;
    // Both vectors have length 1, so the product is the cosine of the angle between them: 0.99
    // allows about 8 degrees off the direction to the next checkpoint.
    EXPECT_GT(glm::dot(glm::normalize(ahead), car->transform().forward()), 0.99f);
}

// A car the player cannot drive on (beyond the walls, on its roof) is put back on the last
// checkpoint it passed, at rest, after a few seconds; a car under the road counts as lost too.
TEST_F(AutopilotRace, ALostCarIsPutBackOnItsLastCheckpoint) {
    struct Case {
        const char* name;
        engine::vec3 offset;  // from the car's place on the road
        float rollDegrees;
    } cases[] = {{"beyond the wall", {60, 0, 0}, 0}, {"on its roof", {0, 1.5f, 0}, 180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine::reset();
        game::RaceOptions o;
        o.track = "RacePark_1";
        o.gateTimeScale = 20.0f;
        game::RaceSession session(o);
        std::string error;
        ASSERT_TRUE(session.start(error)) << error;
        run(6.0f, 1.0f / 60.0f);  // past GO
        auto* car = session.playerCar();
        auto* reset = engine::GameObject::findObjectOfType<game::CarAutoReset>();
        ASSERT_TRUE(car && reset);
        auto& t = car->transform();
        // The offset is added in world axes, whichever way the car faces. The roof case lifts the
        // car by 1.5 so that it has room to turn over above the road.
        engine::vec3 lostAt = t.position() + c.offset;
        // the car's own air stabiliser would right it; this one stays on its roof
        car->getComponent<engine::VehicleController>()->airStabilizer = 0;
        // Multiplying on the right rolls the car about its own long axis, so its heading stays the
        // same.
        t.setPositionAndRotation(lostAt, t.rotation() * engine::math::euler(0, 0, c.rollDegrees));
        // A car that is still moving counts as lost as well, and the reset has to take this speed
        // away: below, less than 3 of the 8 may be left.
        car->getComponent<engine::Rigidbody>()->setVelocity(engine::vec3(0, 0, 8));
        run(1.5f, 1.0f / 60.0f);
        EXPECT_EQ(reset->timesReset, 0);  // not at once
        // Brings the total to 4 s. The reset must fall between 1.5 s and 4 s and happen exactly
        // once; a count of 2 would mean that the car was still judged lost after being put back.
        run(2.5f, 1.0f / 60.0f);
        EXPECT_EQ(reset->timesReset, 1);
        // Nobody drives in this test, so the car has not left the start and the first checkpoint
        // is where it has to return.
        auto* cp0 = engine::GameObject::findWithTag("CheckPointList")->transform().children()[0];
        EXPECT_LT(glm::length(t.position() - cp0->position()), 3.0f);
        // An up vector with y above 0.9 is within about 26 degrees of upright, which a car left on
        // its roof (y near -1) fails clearly.
        EXPECT_GT(t.up().y, 0.9f);
        EXPECT_LT(glm::length(car->getComponent<engine::Rigidbody>()->velocity()), 3.0f);
        if (c.rollDegrees == 0) {
            // Done in the wall case alone, where the car was not rolled, so that being 6 units
            // under the road is the reason it counts as lost. isLost() is asked directly, without
            // waiting for another reset.
            t.setPosition(cp0->position() - engine::vec3(0, 6, 0));
            EXPECT_TRUE(reset->isLost());  // under the road
        }
    }
}

TEST_F(AutopilotRace, RestartFromThePausePanelRunsAFreshRaceToTheEnd) {
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.autopilot = true;
    game::RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    // Long enough for the autopilot to get well into the race, so the restart has progress and a
    // running clock to throw away.
    run(20.0f, 1.0f / 60.0f);
    session.objects().gui->showPauseCanvas();
    run(1.0f, 1.0f / 60.0f);
    session.objects().gui->ReplayFromPause();
    step(2, 1.0f / 60.0f);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // Two frames after the restart the count-down is still running, so the clock must hold the
    // first entry of the time list untouched, which is why an exact comparison works.
    EXPECT_EQ(session.objects().timer->getCurrentTime(),
              session.objects().timeChallangeManager->timeChallangesTimeList[0]);
    EXPECT_FALSE(session.objects().screens->isPaused());
    // Engine time goes on across a restart, so the 200 s limit is measured from here.
    float restartedAt = engine::Time::time();
    while (!session.finished() && engine::Time::time() - restartedAt < 200.0f) step(1, 1.0f / 60.0f);
    session.collect();
    EXPECT_TRUE(session.outcome().success);
    // The track has 7 gates. Any gate kept from the first 20 s would push the count above that.
    EXPECT_EQ(session.outcome().gatesPassed, 7);  // counted afresh
}

TEST_F(AutopilotRace, RaceSoundsPlayAndSurviveARestart) {
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.autopilot = true;
    game::RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    // The second round repeats the checks on the scene after a restart. The object and its source
    // are looked up again each time instead of keeping pointers from before the restart.
    for (int round = 0; round < 2; ++round) {
        step(2, 1.0f / 60.0f);
        auto* gate = engine::GameObject::find("RaceSounds/gate");
        ASSERT_TRUE(gate);
        auto* src = gate->getComponent<engine::audio::AudioSource>();
        ASSERT_TRUE(src->clip);
        // In the second round this also shows that the gate sound started before the restart is
        // not still running.
        EXPECT_FALSE(src->isPlaying());
        game::RaceAudio::play(game::RaceAudio::Sound::Gate);
        EXPECT_TRUE(src->isPlaying());
        session.restart();
    }
}

// The player's car is heard in the race: the engine by its revs, the tyres in a slide, a crash
// and the nitro.
TEST_F(AutopilotRace, TheCarIsHeard) {
    game::RaceOptions o;
    o.track = "RacePark_1";
    o.autopilot = true;
    game::RaceSession session(o);
    std::string error;
    ASSERT_TRUE(session.start(error)) << error;
    step(2, 1.0f / 60.0f);
    auto* car = session.playerCar();
    ASSERT_TRUE(car);
    auto* sounds = car->getComponent<game::CarSounds>();
    ASSERT_TRUE(sounds);
    EXPECT_EQ(car->transform().find("CarAudio")->childCount(), 4);  // made once, on the copy
    auto* vc = car->getComponent<engine::VehicleController>();
    run(2.0f, 1.0f / 60.0f);
    // Read about 2 s in, during the count-down, so pitch and revs are those of a standing car and
    // serve as the base for the comparisons after GO.
    const float idle = sounds->engineSource()->pitch;
    const float idleRpm = sounds->rpm();
    run(6.0f, 1.0f / 60.0f);  // after GO, under way
    ASSERT_GT(vc->displayedSpeed(), 60.0f);
    EXPECT_TRUE(sounds->engineSource()->isPlaying());
    EXPECT_GT(sounds->rpm(), idleRpm + 1000);
    EXPECT_GT(sounds->engineSource()->pitch, idle * 1.5f);
    EXPECT_FALSE(sounds->crashSource()->isPlaying());
    // Raised on the car's own event, and checked without a step, so the crash sound has to start
    // inside the handler.
    vc->onCrash.raise(car);
    EXPECT_TRUE(sounds->crashSource()->isPlaying());
    // thrown sideways: the tyres squeal
    EXPECT_FALSE(sounds->squealSource()->isPlaying());
    auto* rb = car->getComponent<engine::Rigidbody>();
    // Added to the current velocity, so the car keeps its forward speed and slides at 12 units per
    // second to its right. The slide value is worked out in the next frame, hence the single step.
    rb->setVelocity(rb->velocity() + car->transform().right() * 12.0f);
    step(1, 1.0f / 60.0f);
    EXPECT_GT(sounds->slide(), 0.5f);
    EXPECT_TRUE(sounds->squealSource()->isPlaying());
    EXPECT_GT(sounds->squealSource()->volume, 0.3f);
    // Three seconds are enough for the tyres to grip again, and the squeal has to stop by itself.
    run(3.0f, 1.0f / 60.0f);
    EXPECT_FALSE(sounds->squealSource()->isPlaying());
    // boosting: the nitro rushes, and falls silent after
    vc->canControl = true;
    engine::DrivingInput boost;
    boost.boost = true;
    boost.throttle = 1;
    // With the autopilot off, the input source set next is what drives the car. It reads `boost`
    // by reference, so changing that variable is enough to press or release the controls.
    car->getComponent<engine::AIDriver>()->setEnabled(false);
    engine::PlayerCarInput::source() = [&](const engine::VehicleController&) { return boost; };
    // the autopilot may have emptied the tank: fill it, and press the boost afresh
    auto* tank = car->getComponentInChildren<game::NitroBoost>();
    ASSERT_NE(tank, nullptr);
    tank->currentNitroValue = tank->maxValue;
    // One frame without boost makes the next one a new press, in case the autopilot was already
    // holding it when the tank ran dry.
    boost.boost = false;
    step(1, 1.0f / 60.0f);
    boost.boost = true;
    run(0.5f, 1.0f / 60.0f);
    EXPECT_TRUE(vc->isBoosting());
    EXPECT_TRUE(sounds->nitroSource()->isPlaying());
    boost.boost = false;
    run(0.5f, 1.0f / 60.0f);
    EXPECT_FALSE(sounds->nitroSource()->isPlaying());
}

// start() has to refuse bad options by returning false with a message, not by crashing or picking
// a default. The whole text is compared because the player sees it as it is.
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

// The race runs the entry the world design lists: its world, track and place in the track's list
// (where its stars are kept), whatever order the design gives the entries in.
TEST_F(AutopilotRace, TheRacedEntryIsTheOneTheWorldDesignLists) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("worlds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Everything but the world design is linked from the real content, so worlds.json is the one
    // thing that differs.
    for (const char* sub : {"tracks", "cars", "gatetimes", "garage", "ai"})
        std::filesystem::create_directory_symlink(std::filesystem::path(GATERUSH_CONTENT_DIR) / sub,
                                                  dir / sub);
    std::ofstream(dir / "worlds.json") << R"({"worlds":[
        {"worldName":"A","starsToUnlock":0,"aiLevelCap":12,"background":"b","unlockAtLevel":1,"tracks":[
          {"trackName":"One","sceneNameToLoad":"RacePark_1","miniMap":"m","trackBannerSprite":"s","lengthKm":2,
           "leaderboardName":"RacePark_1","gameTypes":[{"gameType":"TimeChallange","difficulty":"Hard"}]}]},
        {"worldName":"B","starsToUnlock":5,"aiLevelCap":16,"background":"b","unlockAtLevel":1,"tracks":[
          {"trackName":"Two","sceneNameToLoad":"RacePark_2","miniMap":"m","trackBannerSprite":"s","lengthKm":2,
           "leaderboardName":"RacePark_2","gameTypes":[{"gameType":"AIRace","difficulty":"Normal"},
             {"gameType":"TimeChallange","difficulty":"Hard"},{"gameType":"TimeChallange","difficulty":"Normal"}]}]}]})";
    engine::Application::setContentPath(dir.string());
    // A null error means that the race must start. Indices count all entries of a track, also
    // those of another type: on RacePark_2 the AIRace at Normal takes place 0, so the Time
    // Challenge at Normal is 2 and the one at Hard is 1.
    struct Case {
        const char* track;
        game::Difficulty difficulty;
        int world, gameTypeIndex;
        const char* error;
    } cases[] = {
        {"RacePark_2", game::Difficulty::Normal, 1, 2, nullptr},
        {"RacePark_2", game::Difficulty::Hard, 1, 1, nullptr},
        {"RacePark_1", game::Difficulty::Hard, 0, 0, nullptr},
        {"RacePark_1", game::Difficulty::Normal, 0, 0,
         "track 'RacePark_1' offers no TimeChallange at Normal"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.track) + " " + std::string(game::enumName(c.difficulty)));
        engine::Engine::reset();
        // Set again after each reset, so that the session reads the test's folder whatever the
        // reset does to the path.
        engine::Application::setContentPath(dir.string());
        game::RaceOptions o;
        o.track = c.track;
        o.difficulty = c.difficulty;
        game::RaceSession session(o);
        std::string error;
        const bool started = session.start(error);
        if (c.error) {
            EXPECT_FALSE(started);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // The message has to name the file as well, so that whoever edits the design knows
            // where to look.
            EXPECT_NE(error.find("worlds.json"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(started) << error;
        // Read from the garage manager in the scene, where the session leaves the entry it chose.
        const auto& entry =
            engine::GameObject::find("GameManager")->getComponent<game::GarageManager>()->selectedGameType;
        EXPECT_EQ(entry.worldIndex, c.world);
        EXPECT_EQ(entry.trackIndex, 0);
        EXPECT_EQ(entry.gameTypeIndex, c.gameTypeIndex);
        EXPECT_EQ(entry.difficulty, c.difficulty);
    }
    // Removes the links themselves and does not follow them, so the real content stays untouched.
    std::filesystem::remove_all(dir);
}

TEST_F(AutopilotRace, GateTablesThatDoNotFitTheTrackAreRefused) {
    auto dir = std::filesystem::temp_directory_path() / ("gatetimes-" + std::to_string(::getpid()));
    // A real folder, not a link like the others: the cases below write into it, and through a link
    // they would overwrite the shipped gate tables.
    std::filesystem::create_directories(dir / "gatetimes");
    // the shipped worlds, tracks and cars, with gate tables of the test's own
    std::filesystem::create_symlink(std::filesystem::path(GATERUSH_CONTENT_DIR) / "worlds.json",
                                    dir / "worlds.json");
    for (const char* sub : {"tracks", "cars", "garage"})
        std::filesystem::create_directory_symlink(std::filesystem::path(GATERUSH_CONTENT_DIR) / sub,
                                                  dir / sub);
    // One case for each way a table can be wrong: too few times (2 for 7 gates), no table for the
    // difficulty asked for, a difficulty name that is not accepted, and text that is not JSON. The
    // key is spelled "dificulty" in the data, so it has to stay that way here.
    struct Case {
        const char* json;
        game::Difficulty difficulty;
        const char* message;
    } cases[] = {
        {R"({"timeChallanges":[{"dificulty":"Normal","gateTimesForLevel1":[9,9],"gateTimesForLevel10":[9,9],
            "gateTimesForLevel20":[9,9]}]})",
         game::Difficulty::Normal, "field 'timeChallanges[0]' times 2 gates, the track has 7"},
        {R"({"timeChallanges":[{"dificulty":"Normal","gateTimesForLevel1":[9,9,9,9,9,9,9],
            "gateTimesForLevel10":[9,9,9,9,9,9,9],"gateTimesForLevel20":[9,9,9,9,9,9,9]}]})",
         game::Difficulty::Hard, "no table for Hard"},
        {R"({"timeChallanges":[{"dificulty":"Easy"}]})", game::Difficulty::Normal,
         "field 'timeChallanges[0].dificulty' must be Normal, Hard or Challenging"},
        {"{not json", game::Difficulty::Normal, "not valid JSON"},
    };
    for (auto& c : cases) {
        // Each case replaces the file of the one before, and the stream closes at the end of the
        // statement, before the session reads it.
        std::ofstream(dir / "gatetimes" / "RacePark_1.json") << c.json;
        engine::Application::setContentPath(dir.string());
        game::RaceOptions o;
        o.track = "RacePark_1";
        o.difficulty = c.difficulty;
        game::RaceSession s(o);
        std::string error;
        EXPECT_FALSE(s.start(error));
        // Searched for as a part of the message, since the full text also carries the file name,
        // which is checked next.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_NE(error.find("RacePark_1.json"), std::string::npos) << error;
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
