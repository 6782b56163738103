#pragma once
#include "engine/core/Component.h"
#include "game/core/Enums.h"

namespace game {

// What the game-type controller needs of the manager on a game type's object (Time Challenge,
// Speed Trap, AI Race): starting it for a difficulty and, for the ranked types, the player's place.
class GameTypeManager : public engine::Component {
  public:
    virtual void InitRace(Difficulty difficulty) = 0;
    virtual int GetPlayerPosition() const { return 0; }
};

}  // namespace game
