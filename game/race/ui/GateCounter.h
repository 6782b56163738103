#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace game {

class RaceOutcomeRecorder;
class TimeChallangeManager;

// The Time Challenge's gate counter, "GATE 2/6": gates passed in time out of the track's gates,
// from the race outcome (hidden when the race has no gates).
class GateCounter : public engine::Component {
  public:
    engine::ui::Text* label = nullptr;
    engine::ui::Image* backing = nullptr;  // shown only while there are gates to count
    RaceOutcomeRecorder* recorder = nullptr;
    TimeChallangeManager* gates = nullptr;

    void update() override;

  private:
    int lookAgainIn_ = 0;  // frames until the next search for a missing gates object
};

}  // namespace game
