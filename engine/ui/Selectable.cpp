/*
 * Tracks whether a widget is pressed and tints its target graphic from that state every
 * lateUpdate. Button and DrivingButton build on it, one firing an event on click, the other
 * holding a driving control on while pointers press it.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrivingButton.h"

namespace engine::ui {

bool Selectable::isInteractable() const {
    return interactable && groupStateOf(gameObject()).interactable;
}

void Selectable::onPointerDown(PointerEventData&) {
    if (isInteractable()) pressed_ = true;
}
void Selectable::onPointerUp(PointerEventData&) {
    // Cleared without asking isInteractable, so a widget disabled during a press does not stay
    // pressed.
    pressed_ = false;
}

void Selectable::lateUpdate() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    g->tint = !isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

void Selectable::onDisable() {
    pressed_ = false;
    if (Graphic* g = targetGraphic.get()) g->tint = normalColor;
}

void Selectable::onCloned(const CloneMap& map) {
    targetGraphic = map.mapAs(targetGraphic.get());
}

void Button::onPointerClick(PointerEventData&) {
    click();
}

void Button::click() {
    if (isActiveAndEnabled() && isInteractable()) onClick.invoke();
}

void DrivingButton::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    // Counts pointers so that with two fingers only the first press switches the control on and
    // only the last release switches it off.
    if (pointers_++ == 0) DrivingControls::setButton(button, true);
}

void DrivingButton::onPointerUp(PointerEventData& e) {
    Selectable::onPointerUp(e);
    if (pointers_ > 0 && --pointers_ == 0) DrivingControls::setButton(button, false);
}

void DrivingButton::onDisable() {
    Selectable::onDisable();
    // Releases a control still held, and the reset count makes later pointer-ups do nothing.
    if (pointers_ > 0) DrivingControls::setButton(button, false);
    pointers_ = 0;
}

}  // namespace engine::ui
