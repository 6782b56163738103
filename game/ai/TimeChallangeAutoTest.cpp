/*
 * Runs a timed lap with one tuned AI car and turns the clock readings at the gates into
 * gate-to-gate times. setUp reads the developer switches and finds the scene objects, or disables
 * the component when the switch is off. The cars-created event then zeroes the sums, starts the
 * clock upward and leaves one car driving. Gate events add to checkpointTimes, and the finish
 * event compares finished cars with active ones before computing splits. The gate list from setUp
 * fixes both the zeroed entries and the number of splits, so setUp has to run before the cars are
 * created.
 */
#include "game/ai/TimeChallangeAutoTest.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/ai/AICarLevelHolder.h"
#include "game/core/DebugModeControl.h"
#include "game/core/GameConstants.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/core/Strings.h"
#include "game/core/TDebug.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"

namespace game {

void TimeChallangeAutoTest::awake() {
    // added to a scene being built, the switches' object may not be awake yet: look again at start
    if (DebugModeControl::Instance) setUp();
}

// Runs setUp even when there is still no DebugModeControl; the switch then counts as off and the
// component disables itself.
void TimeChallangeAutoTest::start() {
    if (!setUpDone_) setUp();
}

void TimeChallangeAutoTest::setUp() {
    // Set before any early return, so start() does not repeat a set-up that awake() already did.
    setUpDone_ = true;
    isTestBuildActive = DebugModeControl::Instance && DebugModeControl::Instance->LearnTimeChallangeTimes();
    TDebug::Log(std::string("isTestBuildActive=") + (isTestBuildActive ? "True" : "False"));
    if (!isTestBuildActive) {
        setEnabled(false);
        return;
    }
    testLevel = DebugModeControl::Instance->PilotLevel();
    timeChallangeManager = gameObject().getComponent<TimeChallangeManager>();
    // Without a manager the gate list stays empty, so splits stays empty too and done() never
    // turns true.
    if (timeChallangeManager) {
        timeChallangesCollidersArray = timeChallangeManager->TimeChallangesCollidersArray();
        timeChallangeManager->SetForTestBuild();
    }
    if (auto* canvas = engine::GameObject::find("MenuCanvas"))
        gameTypeUIManager = canvas->getComponent<GameTypeUIManager>();
    raceManager = engine::GameObject::find("RaceManager");
    // The tag is the fallback when no object carries the name. If both fail, aiCarLevelHolder is
    // null and the car later keeps its own performance.
    if (!raceManager) raceManager = engine::GameObject::findWithTag("RaceManager");
    aiCarLevelHolder = raceManager ? raceManager->getComponent<AICarLevelHolder>() : nullptr;
    if (auto* t = engine::GameObject::findWithTag("Timer")) timer = t->getComponent<Timer>();
    checkpointTimes.clear();
}

// The three subscriptions must mirror those in onDisable, or a disabled or destroyed test would
// still be called by the events.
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

float TimeChallangeAutoTest::PerformanceMultiplier() const {
    const float l1 = GameConstants::aiCarPerformanceMultipliersForTimeChallangeTest_LEVEL1;
    const float l10 = GameConstants::aiCarPerformanceMultipliersForTimeChallangeTest_LEVEL10;
    // Above level 10 the line would go on falling below the level 10 value, so it is cut off here.
    if (testLevel > 10) return l10;
    return l10 +
           (l1 - l10) * static_cast<float>(maxLevel - testLevel) / static_cast<float>(maxLevel - minLevel);
}

// Prepares the run in order: clear sums and clock, put the cars' checkpoint controllers in test
// mode, tune the first non-null car, then switch off the other cars and the player's.
void TimeChallangeAutoTest::HandleAICarsCreated(engine::GameObject* playerCar, const CarOrderMap& aiCars) {
    for (std::size_t k = 0; k < timeChallangesCollidersArray.size(); ++k)
        checkpointTimes[static_cast<int>(k)] = 0;
    if (timer) timer->isTimerIncrement = true;
    if (gameTypeUIManager)
        gameTypeUIManager->SetNextGateTimeToTimer(0);
    else if (timer)
        timer->setCurrentTime(0);
    for (auto& [car, order] : aiCars) {
        (void)order;
        if (!car) continue;
        for (auto* c : car->getComponentsInChildren<CarCheckPointController>(true)) c->ActivateTestRun();
    }
    // The surplus is zero unless the difficulty is Challenging, and is added to the level's
    // multiplier rather than multiplied with it.
    const float surplus = AfterMaxLevelChallengingAddition();
    bool first = true;
    for (auto& [car, order] : aiCars) {
        (void)order;
        if (!car) continue;
        if (first) {
            SetAICarPerformances(car, surplus + PerformanceMultiplier());
            first = false;
        } else {
            car->setActive(false);
        }
    }
    if (playerCar) playerCar->setActive(false);
}

void TimeChallangeAutoTest::AICarPassedFromTimeGate(int index, float timeOnAICarPassed) {
    engine::Log::info("index " + std::to_string(index) + ": " + Strings::Format("{0}", timeOnAICarPassed));
    // Sums the clock reading per gate over the cars that pass it; FindOptimalCheckpointTimes later
    // divides by the number of active cars.
    checkpointTimes[index] += timeOnAICarPassed;
}

void TimeChallangeAutoTest::HandleAICarFinishedRace() {
    ++count;
    int active = 0;
    for (auto* car : engine::GameObject::findGameObjectsWithTag("AICar"))
        if (car->activeInHierarchy()) ++active;
    // With one car left active, its finish makes count 1 and ends the run. Cars switched off are
    // not counted, otherwise the numbers would never meet.
    if (count == active) FindOptimalCheckpointTimes();
}

void TimeChallangeAutoTest::FindOptimalCheckpointTimes() {
    int n = 0;
    for (auto* car : engine::GameObject::findGameObjectsWithTag("AICar"))
        if (car->activeInHierarchy()) ++n;
    // Guards the divisions by n below.
    if (n == 0) return;
    std::vector<float> out;
    for (std::size_t i = 0; i < timeChallangesCollidersArray.size(); ++i) {
        const int k = static_cast<int>(i);
        // The sums hold running clock times, so a split is the difference from the gate before.
        // One car passing at 12, 30 and 45 seconds gives 12, 18 and 15.
        const float split = i == 0 ? checkpointTimes[0] / static_cast<float>(n)
                                   : (checkpointTimes[k] - checkpointTimes[k - 1]) / static_cast<float>(n);
        engine::Log::info("Gate " + std::to_string(i) +
                          " : Avarage Value : " + Strings::Format("{0}", split));
        out.push_back(split);
    }
    // Assigned in one go at the end, so done() does not report true on a half-filled list.
    splits = std::move(out);
}

const AICarLevelPerformances* TimeChallangeAutoTest::GetAICarPerformanceWithDifficulty() const {
    if (!aiCarLevelHolder) return nullptr;
    int level = testLevel;
    const auto* list = &aiCarLevelHolder->aiCarPerformances_HARD;
    switch (difficulty) {
        case Difficulty::Normal:
            list = &aiCarLevelHolder->aiCarPerformances_NORMAL;
            break;
        case Difficulty::Hard:
            break;
        default:
            // Challenging looks ahead of the test level but not below 10: with a difference of 4
            // and a maximum of 20, level 3 uses entry 10, level 8 entry 12 and level 18 entry 20.
            level =
                std::clamp(testLevel + GameConstants::challengingPilotLevelDiff, 10, GameConstants::maxLevel);
            break;
    }
    // Levels count from 1 and the list from 0. The pointer returned points into the holder's list,
    // so it is valid only while that list is unchanged.
    if (level < 1 || level > static_cast<int>(list->size())) return nullptr;
    return &(*list)[static_cast<std::size_t>(level - 1)];
}

// Makes up for the levels that the clamp to maxLevel cuts off. At pilot level 18, with a
// difference of 4 and a maximum of 20, two levels are over and the result is twice the constant.
float TimeChallangeAutoTest::AfterMaxLevelChallengingAddition() const {
    const int d = DebugModeControl::GetPilotLevel() + GameConstants::challengingPilotLevelDiff -
                  GameConstants::maxLevel;
    if (d > 0 && difficulty == Difficulty::Challenging)
        return static_cast<float>(d) *
               GameConstants::challengingPilotLevelOverMaxLevelAiPerformanceMultiplier;
    return 0.0f;
}

// Normal and Hard scale with testLevel / 20, so Normal at level 10 gives about 0.075 seconds.
// Other difficulties use a fixed 0.2.
float TimeChallangeAutoTest::CalculateGearShiftingDelay() const {
    // the single-precision values one step below 0.15 and 0.05
    const float normal = std::nextafter(0.15f, 0.0f), hard = std::nextafter(0.05f, 0.0f);
    switch (difficulty) {
        case Difficulty::Normal:
            return normal * static_cast<float>(testLevel) / 20.0f;
        case Difficulty::Hard:
            return hard * static_cast<float>(testLevel) / 20.0f;
        default:
            return 0.2f;
    }
}

void TimeChallangeAutoTest::SetAICarPerformances(engine::GameObject* car, float m) {
    auto* vc = car ? car->getComponent<engine::VehicleController>() : nullptr;
    const auto* level = GetAICarPerformanceWithDifficulty();
    // Leaves before the time scale changes, so a car without a controller does not speed up the
    // game.
    if (!vc) return;
    if (!level) {
        TDebug::LogError("TimeChallangeAutoTest: no AI level table entry for level " +
                         std::to_string(testLevel) + "; the car keeps its own performance");
    } else {
        // as the AI creator applies a level, without the floor at the player's grip
        applyAILevel(*car, *vc, *level, m);
    }
    vc->gearShiftDelay = CalculateGearShiftingDelay();
    // the driver plans its corners for the grip it now has
    if (auto* driver = car->getComponent<engine::AIDriver>()) driver->planSpeeds();
    // The scale is global, so the whole scene runs three times as fast, not just this car.
    engine::Time::setTimeScale(3.0f);
}

}  // namespace game
