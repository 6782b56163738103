#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
}

namespace game {

// Shows "Wrong Way" when the player enters a checkpoint with a lower number than the previous
// one; it stays 2 s, then fades. A checkpoint entered in order hides it at once.
class WrongWayScript : public engine::Component {
  public:
    int currentCheckPointIndex = 0;
    int previousCheckPointIndex = 0;
    engine::ui::CanvasGroup* wrongWayCG = nullptr;
    bool isCouroutinePlaying = false;
    float aValue = 0;
    float aTime = 0.3f;

    void awake() override;
    void CheckForWrongWay(int currentCheckPoint);
    float alpha() const;

  private:
    void setAlpha(float a);
    engine::Routine Fade();
    engine::RoutineId running_;
};

}  // namespace game
