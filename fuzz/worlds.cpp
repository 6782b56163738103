// content/worlds.json: worlds, their tracks and game types.
#include "fuzz/DesignTarget.h"
#include "game/data/WorldContainer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::designTarget(data, size, "worlds.json", [](const std::string&) {
        (void)game::WorldContainer::LoadDesign(engine::Application::contentPath());
    });
}
