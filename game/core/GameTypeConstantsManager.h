#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/core/GameTypeConstants.h"

namespace game {

// Menu component holding the display constants of the game types.
class GameTypeConstantsManager : public engine::Component {
  public:
    std::vector<GameTypeConstants> gameTypeConstants;

    // The last entry for the game type (later entries override earlier ones), or null.
    const GameTypeConstants* GetGameTypeConstant(GameTypes gameType) const;
};

}  // namespace game
