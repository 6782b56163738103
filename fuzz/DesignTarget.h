#pragma once
// A design-data reader: any text loads or is refused with DesignDataError naming the file; any
// other exception escaping it is a finding.
#include <exception>

#include "engine/core/Application.h"
#include "fuzz/FuzzSupport.h"
#include "game/core/DesignData.h"

namespace fuzz {

// Runs `load` over the input written to content/<relative> in a scratch content folder.
template <class F>
int designTarget(const std::uint8_t* data, std::size_t size, const std::string& relative, F&& load) {
    quiet();
    const std::string content = scratch() + "/content";
    writeFile(content + "/" + relative, text(data, size));
    engine::Application::setContentPath(content);
    try {
        load(content + "/" + relative);
    } catch (const game::design::DesignDataError& e) {
        if (std::string(e.what()).find(relative) == std::string::npos)
            finding("a design error does not name its file", e.what());
    }
    return 0;
}

}  // namespace fuzz
