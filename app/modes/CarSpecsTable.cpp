// --car-specs: every car's 0-100 km/h time per engine and transmission tier, measured in the physics.
#include <cstdio>

#include "app/CommandLine.h"
#include "game/core/DesignData.h"
#include "game/garage/GarageCars.h"

namespace {

int runCarSpecsMode(const app::CommandLine&) {
    try {
        std::fputs(game::garage::formatZeroToHundredTable(game::garage::measureAllZeroToHundred()).c_str(),
                   stdout);
        return 0;
    } catch (const game::ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}

app::ModeRegistration reg{{"--car-specs",
                           "--car-specs  print every car's 0-100 km/h time per tier, measured headless",
                           &runCarSpecsMode}};

}  // namespace
