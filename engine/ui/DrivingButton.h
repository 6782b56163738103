#pragma once
#include "engine/input/DrivingInput.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

// An on-screen driving control (gas, brake, left, right, boost): held while a finger is on it,
// reported to engine::DrivingControls. Hiding or disabling it releases it.
class DrivingButton : public Selectable {
  public:
    DrivingControls::Button button = DrivingControls::Button::Gas;

    bool held() const { return pointers_ > 0; }
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onDisable() override;
    DrivingButton() = default;
    DrivingButton(const DrivingButton& o) : Selectable(o), button(o.button) {}

  private:
    int pointers_ = 0;
};

}  // namespace engine::ui
