#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

class RaceOutcomeRecorder;
struct RaceOutcome;

// Stand-in for the results screen: the results panel shows the outcome as a few lines (why the
// race failed, the time left, the bonus lines above 0, the score and the stars).
class RaceSummary : public engine::Component {
  public:
    engine::ui::Text* summaryText = nullptr;
    RaceOutcomeRecorder* recorder = nullptr;  // found on "RaceManager" when not set

    bool isDone = false;
    bool success = false;
    int score = 0;
    int stars = 0;

    void BeginGameOverProcess(bool isGameFinishedSuccessfully);
    // The summary's text for an outcome.
    static std::string SummaryText(const RaceOutcome& outcome);
};

}  // namespace game
