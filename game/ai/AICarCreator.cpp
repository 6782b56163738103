/*
 * Puts the AI opponents on the grid once the player's car has loaded, and tunes each of them.
 * CarLoaded notes the player's controller and grip, then CreateAICars copies the templates to
 * their grid positions and hands each copy to SetAICarPerformances. The tuning combines a table
 * row, chosen by GetAILevel and the difficulty, with a multiplier made of the slot's value and a
 * surplus for high pilot levels. These steps share the member fields, so the player's grip and the
 * difficulty must be set before any car is tuned.
 */
#include "game/ai/AICarCreator.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/ai/AICarLevelHolder.h"
#include "game/core/DebugModeControl.h"
#include "game/core/GameConstants.h"
#include "game/core/SpeedEquationSolver.h"
#include "game/core/TDebug.h"
#include "game/race/GameTypeInGameController.h"

namespace game {

// Without a RaceManager the creator still works with less: the difficulty comes from its own
// field, the level cap is GameConstants::maxLevel, and with no level holder the cars keep their
// templates' tuning.
void AICarCreator::awake() {
    if (auto* rm = engine::GameObject::findWithTag("RaceManager")) {
        aiCarLevelHolder = rm->getComponent<AICarLevelHolder>();
        gameTypeInGameController = rm->getComponent<GameTypeInGameController>();
    }
}

void AICarCreator::onEnable() {
    EventManager::OnCarLoaded.add(this, &AICarCreator::CarLoaded);
}
// CarLoaded may already have removed this handler, so removal has to tolerate one that is absent.
void AICarCreator::onDisable() {
    EventManager::OnCarLoaded.remove(this, &AICarCreator::CarLoaded);
}

// Handles one load per enabling, since it unsubscribes at the end. With a null car the AI cars are
// still created, but the controller is cleared and the grip keeps its earlier value.
void AICarCreator::CarLoaded(engine::GameObject* carGO) {
    DestroyAllAICarsOnScene();
    playerCar = carGO;
    playerCarController = carGO ? carGO->getComponent<engine::VehicleController>() : nullptr;
    if (carGO)
        if (auto* wheel = carGO->getComponentInChildren<engine::WheelCollider>())
            playerTirePerformance = wheel->frictionMultiplier;
    // The race entry's difficulty wins over the field, which serves only when there is no
    // controller.
    Difficulty d = gameTypeInGameController ? gameTypeInGameController->GetGameType().difficulty : difficulty;
    CreateAICars(d);
    EventManager::OnCarLoaded.remove(this, &AICarCreator::CarLoaded);
}

// Goes by tag rather than by created_, so tagged cars from elsewhere are removed too. created_
// keeps its entries until CreateAICars clears it.
void AICarCreator::DestroyAllAICarsOnScene() {
    for (auto* car : engine::GameObject::findGameObjectsWithTag("AICar")) engine::destroy(car);
}

// Linear between the two tables. With levels 1 to 10, p = 1 gives the level-1 value, p = 10 the
// level-10 value, and p = 4 keeps 6/9 of the difference. A p below minLevel extrapolates beyond
// the level-1 value, and minLevel must differ from maxLevel because their difference is the
// divisor.
float AICarCreator::SlotMultiplier(int slot, int p, int minLevel, int maxLevel) {
    const auto& l1 = GameConstants::aiCarPerformanceMultipliers_LEVEL1;
    const auto& l10 = GameConstants::aiCarPerformanceMultipliers_LEVEL10;
    auto i = static_cast<std::size_t>(std::clamp(slot, 0, 3));
    if (p > 10) return l10[i];
    return l10[i] +
           (l1[i] - l10[i]) * static_cast<float>(maxLevel - p) / static_cast<float>(maxLevel - minLevel);
}

void AICarCreator::CreateAICars(Difficulty d) {
    // Stored first because the surplus and the table choice below both read the field, not the
    // parameter.
    difficulty = d;
    created_.clear();
    const int p = DebugModeControl::GetPilotLevel();
    const float surplus = AfterMaxLevelChallengingAddition();
    if (AICars.size() > 4)
        TDebug::LogError("AICarCreator: " + std::to_string(AICars.size()) +
                         " AI car templates, the grid has 4 slots; the rest stay in the garage");
    for (std::size_t i = 0; i < AICars.size() && i < 4; ++i) {
        // A null template leaves its slot empty; later cars keep their own slot number, position
        // and multiplier.
        if (!AICars[i]) continue;
        const std::string positionName = "AI Car Position " + std::to_string(i);
        auto* position = engine::GameObject::find(positionName);
        if (!position) {
            TDebug::LogError("AICarCreator: no object named \"" + positionName + "\"; AI car " +
                             std::to_string(i) + " is not created");
            continue;
        }
        auto* car = engine::instantiate(*AICars[i], position->transform().position(),
                                        position->transform().rotation());
        car->setActive(true);
        // Gives each slot its own seed, in wrapping 32-bit arithmetic: with seed 1, slot 0 gets
        // 7936 and slot 1 gets 112665. It is set before the tuning makes the driver plan its
        // speeds.
        if (auto* driver = car->getComponent<engine::AIDriver>())
            driver->setSeed(seed * 7919u + static_cast<std::uint32_t>(i) * 104729u + 17u);
        SetAICarPerformances(car, surplus + SlotMultiplier(static_cast<int>(i), p, minLevel, maxLevel));
        created_[car] = 0;
    }
    // Raised even if no car could be created, so listeners must accept an empty map.
    EventManager::AICarsCreated(playerCar, created_);
}

// Turns the levels that GetAILevel cuts off at the maximum into extra performance. If the level
// difference were 2 and the maximum 10, pilot level 9 would be 1 over and add the constant once.
float AICarCreator::AfterMaxLevelChallengingAddition() const {
    const int over = DebugModeControl::GetPilotLevel() + GameConstants::challengingPilotLevelDiff -
                     GameConstants::maxLevel;
    if (over > 0 && difficulty == Difficulty::Challenging)
        return static_cast<float>(over) *
               GameConstants::challengingPilotLevelOverMaxLevelAiPerformanceMultiplier;
    return 0.0f;
}

// The cap is compared with the pilot level before the Challenging raise: cap 8 with pilot level 12
// gives 8 on any difficulty. Otherwise Challenging gives at least level 10, and the clamp needs
// maxLevel to be 10 or more.
int AICarCreator::GetAILevel() const {
    const int p = DebugModeControl::GetPilotLevel();
    const int cap = gameTypeInGameController ? gameTypeInGameController->GetGameType().AILevelCap()
                                             : GameConstants::maxLevel;
    if (cap < p) return cap;
    if (difficulty == Difficulty::Challenging)
        return std::clamp(p + GameConstants::challengingPilotLevelDiff, 10, GameConstants::maxLevel);
    return p;
}

const AICarLevelPerformances* AICarCreator::GetAICarPerformanceWithDifficulty() const {
    if (!aiCarLevelHolder) return nullptr;
    // Every difficulty other than Normal uses the HARD table. Levels count from 1 and rows from 0,
    // so level 1 reads row 0.
    const auto& list = difficulty == Difficulty::Normal ? aiCarLevelHolder->aiCarPerformances_NORMAL
                                                        : aiCarLevelHolder->aiCarPerformances_HARD;
    if (list.empty()) return nullptr;
    // the table is checked for every reachable level when it is loaded; a short one from
    // elsewhere serves its last level rather than reading past its end
    const int index = std::clamp(GetAILevel() - 1, 0, static_cast<int>(list.size()) - 1);
    return &list[static_cast<std::size_t>(index)];
}

void AICarCreator::SetAICarPerformances(engine::GameObject* car, float m) {
    auto* vc = car ? car->getComponent<engine::VehicleController>() : nullptr;
    const auto* level = GetAICarPerformanceWithDifficulty();
    if (!vc || !level) return;
    // Must come before the grip comparison, which looks at the friction the level has just set.
    // The first wheel stands for all of them there.
    const auto wheels = applyAILevel(*car, *vc, *level, m);
    // an AI car never has less grip than the player's
    if (!wheels.empty() && playerTirePerformance > wheels.front()->frictionMultiplier)
        for (auto* w : wheels) w->frictionMultiplier = playerTirePerformance;
    if (playerCarController) vc->gearShiftDelay = playerCarController->gearShiftDelay;
    // the driver plans its corners for the grip it now has
    if (auto* driver = car->getComponent<engine::AIDriver>()) driver->planSpeeds();
}

}  // namespace game
