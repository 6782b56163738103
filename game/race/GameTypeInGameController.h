#pragma once
#include <array>

#include "engine/core/Component.h"
#include "game/core/GameType.h"

namespace game {

class GameTypeManager;

// Decides which game type a track scene runs (exactly one game-type object is active) and holds
// the star rule.
class GameTypeInGameController : public engine::Component {
  public:
    GameType gameType;
    std::array<int, 3> requiredValuesForStars{};

    static constexpr std::array<int, 3> requiredValuesForStars_FOR_AI_RACE{3, 2, 1};
    static constexpr std::array<int, 3> requiredValuesForStars_FOR_SPEED_TRAP{3, 2, 1};
    static constexpr std::array<int, 3> requiredValuesForStars_FOR_TIMECHALLANGE_NORMAL{1, 3, 5};
    static constexpr std::array<int, 3> requiredValuesForStars_FOR_TIMECHALLANGE_HARD{1, 2, 3};
    static constexpr std::array<int, 3> requiredValuesForStars_FOR_TIMECHALLANGE_CHALLENGING{1, 2, 3};

    engine::GameObject* speepTrapContainer = nullptr;
    engine::GameObject* timeChallangeGates = nullptr;
    engine::GameObject* AICarRaceManager = nullptr;

    // The raced entry (the read-only GameType property).
    const GameType& GetGameType() const { return gameType; }

    void awake() override;

    int GetStarsForCurrentScore();
    int GetPlayerPosition() const;
    void SetCheckpointsForGameType(bool active);
    void SetSpeedTrapCheckpointsForGameType(bool active);
    void SetAICarsForGameType(bool active);

    // Stars for a Time Challenge finished with `secondsLeft` on `difficulty`.
    static int StarsForTimeLeft(float secondsLeft, Difficulty difficulty);
    // Stars for a finishing place or a speed-list rank (3rd 1, 2nd 2, 1st 3).
    static int StarsForPlace(int place);

  private:
    void activate(engine::GameObject* go, bool active);
};

}  // namespace game
