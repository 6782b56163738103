#pragma once
#include "game/script/ScriptRunner.h"

namespace game::script {

// The steps of the menu's small aids:
//   developer-mode on|off            the developer buttons of the next menu (content/developer.json
//                                    otherwise)
//   expect-opened URL|none [count=N] the web address the game last asked to open (in a script it is
//                                    logged, never opened), and how many were asked for this run
//   expect-picture PATH SPRITE [size=N]  the image at PATH shows that sprite, N pixels square
void addMenuAidSteps(ScriptRunner& runner);

}  // namespace game::script
