#pragma once
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler {
  public:
    UiEvent<> onClick;

    void onPointerClick(PointerEventData& e) override;
    // What a tap does, for code and tests: clicks when active and interactable.
    void click();
};

}  // namespace engine::ui
