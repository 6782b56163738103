#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on; with allowSwitchOff false, the on toggle cannot be turned
// off by tapping it again.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    ToggleGroup() = default;
    // a copy starts without members: its toggles register as they are enabled
    ToggleGroup(const ToggleGroup& o) : Component(o), allowSwitchOff(o.allowSwitchOff) {}

    void registerToggle(Toggle* t);
    void unregisterToggle(Toggle* t);
    // Turns the others off (without their notification being skipped).
    void notifyToggleOn(Toggle* t, bool sendCallback = true);
    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    void setAllTogglesOff(bool sendCallback = true);
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    void onDestroy() override;

  private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine::ui
