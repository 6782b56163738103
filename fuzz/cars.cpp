// content/cars/<name>.json (under the first shipped name): the car's controller and body parameters.
#include "fuzz/DesignTarget.h"
#include "game/content/CarTemplates.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::designTarget(data, size, "cars/Hatch.json",
                              [](const std::string&) { (void)game::content::CarDesign::load("Hatch"); });
}
