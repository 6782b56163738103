#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch; its `graphic` (a check mark) shows while on. In a group, at most one is on.
class Toggle : public Selectable, public PointerClickHandler {
  public:
    WeakRef<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get(); }
    void setGroup(ToggleGroup* group);  // null leaves the group

    void onPointerClick(PointerEventData& e) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onDestroy() override;
    void onCloned(const CloneMap& map) override;

  private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showGraphic();
    bool isOn_ = false;
    WeakRef<ToggleGroup> group_;
};

}  // namespace engine::ui
