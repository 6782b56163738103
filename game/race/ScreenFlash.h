#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Image;
}

namespace game {

// A full-screen colour flash (gates, speed traps). One per scene.
class ScreenFlash : public engine::Component {
  public:
    static ScreenFlash* instance;

    engine::ui::Image* flash = nullptr;
    engine::vec4 originalColor{1, 1, 1, 0.6f};
    engine::vec4 fadeColor{1, 1, 1, 0};
    bool isFlashing = false;

    void awake() override;
    void onDestroy() override;
    // Restarts the flash from originalColor.
    void Flash();

  private:
    engine::Routine FlashAnimation();
    engine::RoutineId running_;
};

}  // namespace game
