// content/gatetimes/<track>.json: the Time Challenge allowances per difficulty and pilot level.
#include "fuzz/DesignTarget.h"
#include "game/race/TimeChallanges.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::designTarget(data, size, "gatetimes/Fuzz.json",
                              [](const std::string&) { (void)game::loadGateTimes("Fuzz"); });
}
