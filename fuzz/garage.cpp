// content/garage/cars.json: the garage's cars, prices and tuning catalogues.
#include "fuzz/DesignTarget.h"
#include "game/data/CarCatalog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::designTarget(data, size, "garage/cars.json", [](const std::string&) {
        (void)game::CarCatalog::load(engine::Application::contentPath());
    });
}
