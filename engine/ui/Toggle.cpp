/*
 * Switches a toggle and keeps its group in step. The setters and a tap all go through set, which
 * applies the group's rule, stores the value, has the group turn the others off, updates the mark
 * and only then raises onValueChanged. The group writes its members' isOn_ directly as a friend,
 * so those changes skip the rule in set. A toggle joins the group's list in setGroup or onEnable
 * and leaves it when disabled or destroyed.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::setIsOn(bool on) {
    set(on, true);
}
void Toggle::setIsOnWithoutNotify(bool on) {
    set(on, false);
}

void Toggle::set(bool on, bool notify) {
    ToggleGroup* g = group_.get();
    // in a group that must keep one on, the only on toggle stays on
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled() && !on && isOn_ && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->toggles())
            if (t != this && t->isOn_) otherOn = true;
        // The refusal is silent: no state change and no event.
        if (!otherOn) return;
    }
    if (on == isOn_) return;
    isOn_ = on;
    // isOn_ is already true here, and the others go off before this toggle's own event, so its
    // listeners find them off.
    if (on && g && g->isActiveAndEnabled() && isActiveAndEnabled()) g->notifyToggleOn(this, notify);
    showGraphic();
    if (notify) onValueChanged.invoke(on);
}

void Toggle::showGraphic() {
    if (Graphic* gr = graphic.get()) gr->setEnabled(isOn_);
}

void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(this);
    group_ = group;
    // An inactive toggle only stores the group; onEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->registerToggle(this);
        if (isOn_) group->notifyToggleOn(this);
    }
}

void Toggle::onPointerClick(PointerEventData&) {
    if (isActiveAndEnabled() && isInteractable()) setIsOn(!isOn_);
}

void Toggle::onEnable() {
    if (ToggleGroup* g = group_.get()) {
        g->registerToggle(this);
        if (isOn_ && g->isActiveAndEnabled()) g->notifyToggleOn(this);
    }
    showGraphic();
}

// keeps the check mark right even when it was assigned after the last change
void Toggle::lateUpdate() {
    Selectable::lateUpdate();
    if (Graphic* gr = graphic.get(); gr && gr->enabled() != isOn_) gr->setEnabled(isOn_);
}

void Toggle::onDisable() {
    Selectable::onDisable();
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
}

void Toggle::onDestroy() {
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
}

void Toggle::onCloned(const CloneMap& map) {
    Selectable::onCloned(map);
    graphic = map.mapAs(graphic.get());
    group_ = map.mapAs(group_.get());
}

void ToggleGroup::registerToggle(Toggle* t) {
    // setGroup and onEnable can both register the same toggle, so a second entry is refused.
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::notifyToggleOn(Toggle* on, bool sendCallback) {
    // Walks a copy, because a listener may enable, disable or regroup toggles and so change
    // toggles_ during the loop.
    auto list = toggles_;
    for (Toggle* t : list)
        if (t != on && t->isOn_) {
            t->isOn_ = false;
            t->showGraphic();
            if (sendCallback) t->onValueChanged.invoke(false);
        }
}

bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}

// Ignores allowSwitchOff, so even a group that must keep one on can end with none.
void ToggleGroup::setAllTogglesOff(bool sendCallback) {
    auto list = toggles_;
    for (Toggle* t : list)
        if (t->isOn_) {
            t->isOn_ = false;
            t->showGraphic();
            if (sendCallback) t->onValueChanged.invoke(false);
        }
}

void ToggleGroup::onDestroy() {
    for (Toggle* t : toggles_) t->group_ = nullptr;
    toggles_.clear();
}

}  // namespace engine::ui
