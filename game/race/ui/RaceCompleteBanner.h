#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

class RaceOutcomeRecorder;

// The banner's second line: why the race failed ("TIME RAN OUT" ...), or the time left at the
// finish of a race against the clock (the banner hides the clock itself).
class RaceCompleteDetail : public engine::Component {
  public:
    engine::ui::Text* detail = nullptr;
    RaceOutcomeRecorder* recorder = nullptr;
    void update() override;
};

// "RaceComplete": the banner with "RaceCompleteText" (RACE FINISHED / RACE FAILED) and its
// "RaceCompleteDetail" line. Returns the main text (its parent is the banner).
engine::ui::Text* buildRaceCompleteBanner(engine::GameObject* canvas);

}  // namespace game
