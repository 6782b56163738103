#pragma once
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class DashboardDisplay;

// The round speedometer: a ring that fills with the speed, the speed, its unit and the gear, on a
// dark disc. Named "Dashboard" (its texts "Speed", "Unit", "Gear"); the demo scene draws it too.
DashboardDisplay* buildSpeedometer(engine::GameObject* parent, engine::vec2 anchor, engine::vec2 pos,
                                   float size);

// The ring picture (a soft-edged white band) the speedometer fills.
std::string speedRingSprite();

}  // namespace game
