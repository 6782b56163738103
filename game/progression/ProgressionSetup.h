#pragma once
#include <string>

namespace game {

class GameProgress;

// The persistent player objects of a run that plays: profile, game services, quests and
// analytics on "GoogleSaveManager". Loads the profile and signs in (the game-services component's
// start, run by one frame); `sceneAfterLoad` is the scene it loads next (empty: none). Null with
// an error logged when the profile component did not come up.
GameProgress* startPlayerData(const std::string& contentDir, const std::string& sceneAfterLoad);

// Every track scene gets the results screen; a race from the command line is placed in the world
// records and on its track's leaderboard; the NEW STARS line reads the stars held before.
void installRaceProgression();

}  // namespace game
