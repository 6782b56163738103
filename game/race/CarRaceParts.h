#pragma once
#include "engine/core/GameObject.h"
#include "game/content/CarTemplates.h"

namespace game {

// The race parts a car template gets on a track: the air-state detector on its root, the nitro
// tank with its flames on "NitroBoost", and the hood and wheel mounts the race camera borrows
// ("HoodCamera", "WheelCamera"). The tank starts at the design's base capacity and refill.
// AI cars get the same tank; only the player's moves the race camera and feeds the quests.
void fitRaceParts(engine::GameObject& car, const content::CarDesign& design, bool player);

}  // namespace game
