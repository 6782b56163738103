#pragma once
#include <string>
#include <vector>

#include "engine/services/LocalGameServices.h"

namespace engine {
class GameObject;
}

namespace engine::services {

struct BoardView {
    LocalBoard board;
    std::vector<ScoreEntry> rows;
};

// The service's own screens, drawn by the game on a canvas of their own above everything
// ("GameServicesUI"); its "Close" button removes it. Opening one replaces the other.
GameObject* openServicesCanvas();
// "GameServicesUI/Leaderboards": a column per board, best first, the local player's row marked;
// four in view ("BoardsView/Boards/BoardN"), more scroll sideways with the bar "BoardsBar".
void buildLeaderboardScreen(GameObject* parent, const std::vector<BoardView>& boards,
                            const std::string& player);
// "GameServicesUI/Achievements": one row per achievement, unlocked or with its steps.
void buildAchievementsScreen(GameObject* parent, const std::vector<AchievementState>& achievements);

// 83456 ms -> "01:23.456"
std::string formatMilliseconds(std::int64_t ms);

}  // namespace engine::services
