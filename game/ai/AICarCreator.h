#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "game/ai/AICarPerformance.h"
#include "game/core/EventManager.h"

namespace engine {
class VehicleController;
}

namespace game {

class AICarLevelHolder;
class GameTypeInGameController;

// Creates the AI cars once the player's car is loaded: one per template, on "AI Car Position <slot>",
// tuned from the level table for the AI level (the pilot level, the entry's AI level cap and the
// difficulty) scaled by the slot's multiplier; then raises AICarsCreated with them in slot order.
class AICarCreator : public engine::Component {
  public:
    std::vector<engine::GameObject*> AICars;  // at most 4: the multiplier tables have 4 slots
    Difficulty difficulty = Difficulty::Normal;
    AICarLevelHolder* aiCarLevelHolder = nullptr;
    float playerTirePerformance = 0;
    engine::VehicleController* playerCarController = nullptr;
    GameTypeInGameController* gameTypeInGameController = nullptr;
    bool isTestBuild = false;
    engine::GameObject* playerCar = nullptr;
    int minLevel = 1;
    int maxLevel = 10;
    // Seeds the cars' drivers (offset and pace vary between cars and runs).
    std::uint32_t seed = 1;

    // The cars made by the last creation, in slot order.
    const CarOrderMap& createdCars() const { return created_; }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void CarLoaded(engine::GameObject* carGO);
    void DestroyAllAICarsOnScene();
    void CreateAICars(Difficulty difficulty);
    float AfterMaxLevelChallengingAddition() const;
    void SetAICarPerformances(engine::GameObject* createdAICar, float randomizer);
    const AICarLevelPerformances* GetAICarPerformanceWithDifficulty() const;
    int GetAILevel() const;

    // The slot's performance multiplier at a pilot level: interpolated from level `minLevel` to
    // `maxLevel`, the level-10 value above 10.
    static float SlotMultiplier(int slot, int pilotLevel, int minLevel, int maxLevel);

  private:
    CarOrderMap created_;
};

}  // namespace game
