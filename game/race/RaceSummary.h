#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

class ScoreManager;
class GameTypeInGameController;

// A plain end-of-race summary on the results panel: the bonus lines above 0, the score and the
// stars. It stands where the full results screen will go.
class RaceSummary : public engine::Component {
  public:
    engine::ui::Text* summaryText = nullptr;
    ScoreManager* scoreManager = nullptr;
    GameTypeInGameController* gameTypeInGameController = nullptr;

    bool isDone = false;
    bool success = false;
    std::vector<std::pair<std::string, int>> lines;  // every bonus line, in results order
    int score = 0;
    int stars = 0;

    void BeginGameOverProcess(bool isGameFinishedSuccessfully);
};

}  // namespace game
