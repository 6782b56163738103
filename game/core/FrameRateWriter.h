#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Frame-time and frame-rate readout on a text widget (its own object's, unless set).
class FrameRateWriter : public engine::Component {
  public:
    float deltaTime = 0.0f;  // smoothed frame time, seconds
    engine::WeakRef<engine::ui::Text> text;

    void awake() override;
    void update() override;
    void onCloned(const engine::CloneMap& map) override;
};

}  // namespace game
