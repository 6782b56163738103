/*
 * Checks the calibration run, in which one AI car stands in for the player in a Time Challenge and
 * the times between gates are recorded. The fixture lays out a race with known tables, two AI cars
 * and a player's car, then announces the cars. Gate passes and the finish are sent as events with
 * chosen times, so no car has to drive. With the learning switch off, the same scene has to stay
 * as it was built.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/ai/AICarLevelHolder.h"
#include "game/ai/TimeChallangeAutoTest.h"
#include "game/core/DebugModeControl.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "tests/game/race/RaceTestScene.h"

using game::Difficulty;
using game::EventManager;
using game::TimeChallangeAutoTest;
using game::tuneTypeEnum;

namespace {

// Level k: Engine 100+k (km/h shown), Transmision 300+k, Brake 2000+k, Control 0.5+k/100; the
// Hard list is 1000 above.
std::vector<game::AICarLevelPerformances> levels(float bias) {
    std::vector<game::AICarLevelPerformances> out;
    for (int k = 1; k <= 20; ++k) {
        // The bias goes into each value: level 10 of the Hard list has f = 1010, so Engine is 1110
        // and Control is 0.5 + 10.1 = 10.6.
        const float f = static_cast<float>(k) + bias;
        out.push_back({k,
                       {{tuneTypeEnum::Engine, 100 + f},
                        {tuneTypeEnum::Transmision, 300 + f},
                        {tuneTypeEnum::Brake, 2000 + f},
                        {tuneTypeEnum::Control, 0.5f + f / 100}}});
    }
    return out;
}

// build() appends to aiCars, so a test that calls it again has to clear the list first, or index 0
// would still mean a car of the earlier scene.
class CalibrationRun : public racetest::RaceSceneTest {
  protected:
    TimeChallangeAutoTest* test = nullptr;
    engine::GameObject* player = nullptr;
    std::vector<engine::GameObject*> aiCars;

    void TearDown() override {
        // An active run leaves the global time scale at 3, which would speed up the tests that
        // follow.
        engine::Time::setTimeScale(1.0f);
        RaceSceneTest::TearDown();
    }

    // A Time Challenge with the switches as given, two AI cars and the player's car on the grid.
    void build(bool learn, int level, Difficulty d) {
        // The profile always answers 1, so a different testLevel can only come from the override
        // switch set below.
        game::DebugModeControl::SetProfilePilotLevelReader([] { return 1; });
        buildRace(d);
        auto* sw = engine::GameObject::create("DebugModeControl")->addComponent<game::DebugModeControl>();
        sw->learnTimeChallangeTimes = learn;
        sw->overrideUserLevel = true;
        sw->pilotLevel = level;
        auto* rm = engine::GameObject::findWithTag("RaceManager");
        auto* holder = rm->addComponent<game::AICarLevelHolder>();
        holder->aiCarPerformances_NORMAL = levels(0);
        holder->aiCarPerformances_HARD = levels(1000);
        // Added once the switches and tables exist, so they are there whenever the component first
        // looks for them.
        test = engine::GameObject::find("Time Challange Gates")->addComponent<TimeChallangeAutoTest>();
        test->difficulty = d;
        for (int i = 0; i < 2; ++i) {
            auto* car = engine::GameObject::create("AI " + std::to_string(i));
            car->tag = "AICar";
            auto* vc = car->addComponent<engine::VehicleController>();
            // Matches none of the delays expected from a run, so a car that was not tuned is
            // noticed, and the test with the switch off can look for exactly this value.
            vc->gearShiftDelay = 0.5f;
            for (int w = 0; w < 4; ++w)
                engine::GameObject::create("Wheel" + std::to_string(w), &car->transform())
                    ->addComponent<engine::WheelCollider>()
                    ->frictionMultiplier = 2.0f;  // above every table value: no floor may keep it
            aiCars.push_back(car);
        }
        player = engine::GameObject::create("Player");
        // One frame passes before the announcement, so that the new components get their start
        // first.
        step(1, 1.0f / 60.0f);
        game::CarOrderMap cars;
        for (auto* c : aiCars) cars[c] = 0;
        EventManager::AICarsCreated(player, cars);
    }
    engine::VehicleController* vc(int i) {
        return aiCars[static_cast<std::size_t>(i)]->getComponent<engine::VehicleController>();
    }
};

TEST_F(CalibrationRun, TunesTheFirstAICarFromTheLevelTableAndTakesTheRestOff) {
    // The multiplier falls from 1.05 at level 1 to 0.95 at level 10 and stays there; level 4 gives
    // 0.95 + 0.1 * 6 / 9, about 1.017. It follows the pilot's level and not the table entry: level
    // 3 on Challenging uses entry 10 but still has 7 of the 9 steps to go. The shift delays fit
    // 0.0075 per level on Normal and 0.0025 on Hard, with a fixed 0.2 on Challenging.
    struct Case {
        int level;
        Difficulty d;
        int entry;    // level of the table entry used
        float bias;   // 0 Normal list, 1000 Hard list
        float m;      // multiplier with the Challenging surplus
        float shift;  // gear-shift delay
    } cases[] = {
        {4, Difficulty::Normal, 4, 0, 0.95f + 0.1f * 6 / 9, 0.03f},
        {1, Difficulty::Normal, 1, 0, 1.05f, 0.0075f},
        {10, Difficulty::Hard, 10, 1000, 0.95f, 0.025f},
        {15, Difficulty::Hard, 15, 1000, 0.95f, 0.0375f},
        {18, Difficulty::Challenging, 20, 1000, 0.95f + 0.02f, 0.2f},
        {3, Difficulty::Challenging, 10, 1000, 0.95f + 0.1f * 7 / 9, 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " " + std::string(game::enumName(c.d)));
        // Each case needs a scene of its own. The reset comes with emptying aiCars, whose pointers
        // belong to the scene before.
        engine::Engine::reset();
        aiCars.clear();
        build(true, c.level, c.d);
        ASSERT_TRUE(test->isTestBuildActive);
        EXPECT_EQ(test->testLevel, c.level);
        const float f = static_cast<float>(c.entry) + c.bias;
        EXPECT_NEAR(vc(0)->topSpeed, game::SpeedEquationSolver::GetRealSpeed(100 + f) * c.m, 1e-3f);
        EXPECT_NEAR(vc(0)->engineTorque, (300 + f) * c.m, 1e-3f);
        EXPECT_FLOAT_EQ(vc(0)->brakeTorque, 2000 + f);  // not scaled
        for (auto* w : aiCars[0]->getComponentsInChildren<engine::WheelCollider>())
            EXPECT_FLOAT_EQ(w->frictionMultiplier, 0.5f + f / 100);  // not scaled, no floor
        EXPECT_NEAR(vc(0)->gearShiftDelay, c.shift, 1e-6f);
        EXPECT_TRUE(aiCars[0]->activeSelf());
        EXPECT_FALSE(aiCars[1]->activeSelf());
        EXPECT_FALSE(player->activeSelf());
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), 3.0f);
    }
}

TEST_F(CalibrationRun, SplitsAreTheTimesFromGateToGateAndTheClockIsLeftAlone) {
    build(true, 10, Difficulty::Normal);
    auto* timer = engine::GameObject::findWithTag("Timer")->getComponent<game::Timer>();
    EXPECT_TRUE(timer->isTimerIncrement);  // counts the run's time upwards
    EXPECT_FLOAT_EQ(timer->getCurrentTime(), 0.0f);
    EXPECT_TRUE(race.timeChallangeManager->isTestBuild);
    // The times are clock readings since the start, not durations. The splits are their
    // differences: 12 from zero, 25.5 - 12 = 13.5 and 40 - 25.5 = 14.5.
    for (auto [gate, t] : {std::pair{0, 12.0f}, {1, 25.5f}, {2, 40.0f}})
        EventManager::TimeChallangeEntered(gate, t);
    EXPECT_FLOAT_EQ(timer->getCurrentTime(), 0.0f) << "the manager ignores the passes";
    EXPECT_FALSE(test->done());
    // Passing the gates does not complete the run; only the car's finish does.
    EventManager::AICarFinishedRace();
    ASSERT_TRUE(test->done());
    ASSERT_EQ(test->splits.size(), 3u);
    EXPECT_FLOAT_EQ(test->splits[0], 12.0f);
    EXPECT_FLOAT_EQ(test->splits[1], 13.5f);
    EXPECT_FLOAT_EQ(test->splits[2], 14.5f);
}

TEST_F(CalibrationRun, WithTheSwitchOffNothingChanges) {
    // Only the learning switch is off. The level override stays on, which must not be enough to
    // start a run.
    build(false, 10, Difficulty::Normal);
    EXPECT_FALSE(test->isTestBuildActive);
    EXPECT_FALSE(test->enabled());
    EXPECT_FALSE(race.timeChallangeManager->isTestBuild);
    EXPECT_TRUE(aiCars[1]->activeSelf());
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FLOAT_EQ(vc(0)->gearShiftDelay, 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
