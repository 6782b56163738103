#pragma once
#include "engine/core/GameObject.h"

namespace game {

// The air-time panel ("AirTimePanel" with its "AirTimeMS" text, faded through a canvas group;
// hidden until a flight) and the nitro tank bar ("NitroSlider"), built under `parent` (the race
// screen's indicators). The AirTimeController goes on the panel.
engine::GameObject* buildAirNitroPanel(engine::GameObject* parent);

}  // namespace game
