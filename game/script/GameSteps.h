#pragma once
#include "game/script/ScriptRunner.h"

namespace game::script {

// The game's own steps:
//   race TRACK [game-type=TimeChallange|SpeedTrap|AIRace] [difficulty=Normal|Hard|Challenging] [car=N]
//   [level=L] [seed=N] [gate-time-scale=F]
//        [autopilot]       load the track's race scene as the menu would, with the chosen entry
//   expect-outcome KEY=VALUE ...   compare members of the race's outcome (as --report json
//                                  writes them, e.g. result=finished failure=timeRanOut stars=3)
//   profile-json                   print the stored player profile as JSON
//   ads [seconds=S] [no-fill]      the advertising with the simulated provider
//   expect-coins race=1|2          the saved balance: before the results plus 1 or 2 x the race's coins
void addGameSteps(ScriptRunner& runner);

}  // namespace game::script
