#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

// On the driving controls: the tilt panel ("TiltCarControl") for the tilt setting (1), the arrow
// panel ("ArrowCarControl") for the others (0 arrows, 2 steering wheel). With the wheel the
// arrow panel shows its "SteeringWheel" in place of the "Left" and "Right" arrows. The setting
// is read at the start and followed when the pause's settings change it.
class CarControlSelector : public engine::Component {
  public:
    engine::GameObject* tiltCarControl = nullptr;
    engine::GameObject* arrowCarControl = nullptr;

    int carControlType() const { return shown_; }

    void awake() override;
    void start() override;
    void update() override;
    void Show(int carControlType);

  private:
    int shown_ = -1;
};

}  // namespace game
