#pragma once
#include <cstdint>
#include <string>

#include "game/core/Enums.h"

namespace game {

class AICarCreator;

// Adds the opponents to a track scene that already has its track and race objects: the level
// table of the raced game type on "RaceManager", the AI car templates of content/ai/<track>.json
// and the AICarCreator that places them once the player's car is loaded. A Time Challenge gets
// the creator with no templates (it still announces AICarsCreated, with no cars). Throws
// ContentError on bad design data.
AICarCreator* buildRaceOpponents(const std::string& track, GameTypes gameType, std::uint32_t seed);

// Makes every track scene built from now on add its opponents (a race-object installer of the
// track scene; once per program, later calls do nothing). A design-data fault goes to the log and
// that race runs without opponents.
void installOpponents();

}  // namespace game
