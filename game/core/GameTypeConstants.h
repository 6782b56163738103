#pragma once
#include <string>

#include "game/core/Enums.h"

namespace game {

// Display picture and name of a game type (menu design data).
struct GameTypeConstants {
    GameTypes gameType = GameTypes::TimeChallange;
    std::string icon;  // texture name
    std::string name;

    bool operator==(const GameTypeConstants&) const = default;
};

}  // namespace game
