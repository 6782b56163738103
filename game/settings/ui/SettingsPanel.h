#pragma once
#include "engine/core/GameObject.h"

namespace game {

class GameSettings;
class SwitchScreensInGame;

// The settings panel, built into `parent` (a full-screen object): choice buttons for shadows,
// anti-aliasing, units and car control, toggles for the effects, the three volume sliders and
// "SAVE". The menu reuses it as the race does.
GameSettings* buildSettingsPanel(engine::GameObject* parent);

// The race screen: fills its settings panel (once) and puts a "SETTINGS" button on its pause
// panel that opens it; saving closes the panel and goes back to the pause panel.
void attachSettingsPanel(SwitchScreensInGame& screens);

}  // namespace game
