/*
 * Measures how long an AI car needs from gate to gate. Setup either disables the component or puts
 * the Time Challenge manager into test mode, so that gates no longer change the clock. Once the
 * cars exist, the clock is set to count up from zero and one tuned car is left active. Gate events
 * then sum clock readings, and the last finish turns those sums into average splits.
 */
#include "game/race/TimeChallangeAutoTest.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/DebugModeControl.h"
#include "game/core/GameConstants.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/core/Strings.h"
#include "game/core/TDebug.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"

namespace game {

void TimeChallangeAutoTest::awake() {
    // added to a scene being built, the switches' object may not be awake yet: look again at start
    if (DebugModeControl::Instance) setUp();
}

void TimeChallangeAutoTest::start() {
    // Skipped when awake already did the setup, so the sums are not cleared twice.
    if (!setUpDone_) setUp();
}

void TimeChallangeAutoTest::setUp() {
    setUpDone_ = true;
    isTestBuildActive = DebugModeControl::Instance && DebugModeControl::Instance->LearnTimeChallangeTimes();
    TDebug::Log(std::string("isTestBuildActive=") + (isTestBuildActive ? "True" : "False"));
    // With the switch off, the run stops here, before the manager is put into test mode, and a
    // normal race is left as it is.
    if (!isTestBuildActive) {
        setEnabled(false);
        return;
    }
    testLevel = DebugModeControl::Instance->PilotLevel();
    timeChallangeManager = gameObject().getComponent<TimeChallangeManager>();
    if (timeChallangeManager) {
        // This is a copy, so the manager must have collected its gates before this runs; later
        // changes to its list are not seen here.
        timeChallangesCollidersArray = timeChallangeManager->TimeChallangesCollidersArray();
        timeChallangeManager->SetForTestBuild();
    }
    if (auto* t = engine::GameObject::findWithTag("Timer")) timer = t->getComponent<Timer>();
    checkpointTimes.clear();
}

void TimeChallangeAutoTest::onEnable() {
    EventManager::OnAICarFinishedRace.add(this, &TimeChallangeAutoTest::HandleAICarFinishedRace);
    EventManager::OnAICarsCreated.add(this, &TimeChallangeAutoTest::HandleAICarsCreated);
    EventManager::OnTimeChallangeEntered.add(this, &TimeChallangeAutoTest::AICarPassedFromTimeGate);
}

void TimeChallangeAutoTest::onDisable() {
    EventManager::OnAICarFinishedRace.remove(this, &TimeChallangeAutoTest::HandleAICarFinishedRace);
    EventManager::OnAICarsCreated.remove(this, &TimeChallangeAutoTest::HandleAICarsCreated);
    EventManager::OnTimeChallangeEntered.remove(this, &TimeChallangeAutoTest::AICarPassedFromTimeGate);
}

// Runs in a straight line from the level 1 value to the level 10 value. With levels 1 to 10, test
// level 4 gives l10 plus 6/9 of the difference. minLevel and maxLevel must differ, or the division
// is by zero.
float TimeChallangeAutoTest::PerformanceMultiplier() const {
    const float l1 = GameConstants::aiCarPerformanceMultipliersForTimeChallangeTest_LEVEL1;
    const float l10 = GameConstants::aiCarPerformanceMultipliersForTimeChallangeTest_LEVEL10;
    if (testLevel > 10) return l10;
    return l10 +
           (l1 - l10) * static_cast<float>(maxLevel - testLevel) / static_cast<float>(maxLevel - minLevel);
}

void TimeChallangeAutoTest::HandleAICarsCreated(engine::GameObject* playerCar, const CarOrderMap& aiCars) {
    for (std::size_t k = 0; k < timeChallangesCollidersArray.size(); ++k)
        checkpointTimes[static_cast<int>(k)] = 0;
    if (timer) {
        // Counting up from zero makes each gate reading the time since the start, which the splits
        // are later subtracted from.
        timer->isTimerIncrement = true;
        timer->setCurrentTime(0);
    }
    for (auto& [car, order] : aiCars) {
        (void)order;
        if (!car) continue;
        for (auto* c : car->getComponentsInChildren<CarCheckPointController>(true)) c->ActivateTestRun();
    }
    const float surplus = AfterMaxLevelChallengingAddition();
    bool first = true;
    activeAICars_.clear();
    for (auto& [car, order] : aiCars) {
        (void)order;
        if (!car) continue;
        // The first car in the map's order that is not null is tuned and kept. The others are
        // switched off, which also keeps them out of the active count that decides when the run is
        // over.
        if (first) {
            SetAICarPerformances(car, surplus + PerformanceMultiplier());
            activeAICars_.push_back(car);
            first = false;
        } else {
            car->setActive(false);
        }
    }
    if (playerCar) playerCar->setActive(false);
}

void TimeChallangeAutoTest::AICarPassedFromTimeGate(int index, float timeOnAICarPassed) {
    engine::Log::info("index " + std::to_string(index) + ": " + Strings::Format("{0}", timeOnAICarPassed));
    // Adds rather than assigns, because the entry is a sum over cars that is divided by their
    // number at the end.
    checkpointTimes[index] += timeOnAICarPassed;
}

void TimeChallangeAutoTest::HandleAICarFinishedRace() {
    ++count;
    // Has to be added before the check below, since the last finisher's time is part of the
    // average.
    if (timer) finishTimes += timer->getCurrentTime();
    int active = 0;
    for (auto* car : engine::GameObject::findGameObjectsWithTag("AICar"))
        if (car->activeInHierarchy()) ++active;
    // With one active car its finish ends the run; with three, the third finish would.
    if (count == active) FindOptimalCheckpointTimes();
}

// Turns summed clock readings into average times between neighbouring gates. One car passing gates
// at 12, 30 and 50 and finishing at 58 gives splits 12, 18 and 20 and a finishSplit of 8. Without
// an active car nothing is written and done() stays false.
void TimeChallangeAutoTest::FindOptimalCheckpointTimes() {
    int n = 0;
    for (auto* car : engine::GameObject::findGameObjectsWithTag("AICar"))
        if (car->activeInHierarchy()) ++n;
    if (n == 0) return;
    std::vector<float> out;
    for (std::size_t i = 0; i < timeChallangesCollidersArray.size(); ++i) {
        const int k = static_cast<int>(i);
        // Gate 0 has no gate before it, so its split is counted from the start. Two cars with sums
        // 24 and 60 give (60 - 24) / 2 = 18 for gate 1.
        float split = i == 0 ? checkpointTimes[0] / n : (checkpointTimes[k] - checkpointTimes[k - 1]) / n;
        engine::Log::info("Gate " + std::to_string(i) +
                          " : Avarage Value : " + Strings::Format("{0}", split));
        out.push_back(split);
    }
    const int last = static_cast<int>(timeChallangesCollidersArray.size()) - 1;
    // Without gates there is nothing to subtract, and this is the whole average finish time.
    finishSplit = (finishTimes - (last >= 0 ? checkpointTimes[last] : 0.0f)) / n;
    splits = std::move(out);
}

int TimeChallangeAutoTest::GetAICarPerformanceLevel() const {
    // With a raise of 4 and a top of 20, level 3 gives 7 and is lifted to 10, while level 18 gives
    // 22 and is cut to 20.
    if (difficulty == Difficulty::Challenging)
        return std::clamp(testLevel + GameConstants::challengingPilotLevelDiff, 10, GameConstants::maxLevel);
    return testLevel;
}

float TimeChallangeAutoTest::AfterMaxLevelChallengingAddition() const {
    // The levels that the clamp in GetAICarPerformanceLevel cuts off at the top: 18 + 4 against 20
    // leaves 2, which come back as extra multiplier.
    const int d = DebugModeControl::GetPilotLevel() + GameConstants::challengingPilotLevelDiff -
                  GameConstants::maxLevel;
    if (d > 0 && difficulty == Difficulty::Challenging)
        return static_cast<float>(d) *
               GameConstants::challengingPilotLevelOverMaxLevelAiPerformanceMultiplier;
    return 0.0f;
}

float TimeChallangeAutoTest::CalculateGearShiftingDelay() const {
    // the single-precision values one step below 0.15 and 0.05
    const float normal = std::nextafter(0.15f, 0.0f), hard = std::nextafter(0.05f, 0.0f);
    switch (difficulty) {
        case Difficulty::Normal:
            // Level 10 gives about 0.075 here and about 0.025 on Hard; the remaining difficulties
            // use a flat 0.2.
            return normal * static_cast<float>(testLevel) / 20.0f;
        case Difficulty::Hard:
            return hard * static_cast<float>(testLevel) / 20.0f;
        default:
            return 0.2f;
    }
}

void TimeChallangeAutoTest::SetAICarPerformances(engine::GameObject* car, float randomizer) {
    auto* vc = car ? car->getComponent<engine::VehicleController>() : nullptr;
    if (!vc) return;
    float shift = CalculateGearShiftingDelay();
    if (performanceForLevel) {
        CalibrationPerformance p = performanceForLevel(GetAICarPerformanceLevel(), difficulty);
        // A delay of 0 means the table has none, so the rule by difficulty and level stays in
        // force. Brake torque and ABS threshold work alike: 0 keeps the car's own value.
        if (p.gearShiftDelay > 0) shift = p.gearShiftDelay;
        // The table holds displayed speed, so it is converted before scaling.
        vc->topSpeed = SpeedEquationSolver::GetRealSpeed(p.topSpeedShown) * randomizer;
        vc->engineTorque = p.engineTorque * randomizer;
        if (p.brakeTorque > 0) vc->brakeTorque = p.brakeTorque;
        if (p.absThreshold > 0) vc->ABSThreshold = p.absThreshold;
        for (auto* w : car->getComponentsInChildren<engine::WheelCollider>(true))
            w->frictionMultiplier = p.friction;
    } else {
        // Scales the car's present values in place, so a second call would multiply them again.
        vc->topSpeed *= randomizer;
        vc->engineTorque *= randomizer;
    }
    vc->gearShiftDelay = shift;
    // The time scale applies to the whole game, not just this car; a car without a controller
    // returns before reaching it.
    engine::Time::setTimeScale(3.0f);
}

}  // namespace game
