/*
 * Looks up display constants by a linear scan; the returned pointer lasts only until the vector
 * changes.
 */
#include "game/core/GameTypeConstantsManager.h"

namespace game {

const GameTypeConstants* GameTypeConstantsManager::GetGameTypeConstant(GameTypes gameType) const {
    const GameTypeConstants* found = nullptr;
    for (const auto& c : gameTypeConstants)
        if (c.gameType == gameType) found = &c;
    return found;
}

}  // namespace game
