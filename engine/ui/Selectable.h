#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

// Base of the widgets a player presses: interactable flag (cascading with canvas groups) and a
// colour tint of the target graphic for normal, pressed and disabled.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler {
  public:
    bool interactable = true;
    WeakRef<Graphic> targetGraphic;
    vec4 normalColor{1, 1, 1, 1};
    vec4 pressedColor{0.78f, 0.78f, 0.78f, 1};
    vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Own flag and every canvas group above.
    bool isInteractable() const;
    bool isPressed() const { return pressed_; }

    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void lateUpdate() override;
    void onDisable() override;
    void onCloned(const CloneMap& map) override;

  protected:
    bool pressed_ = false;
};

}  // namespace engine::ui
