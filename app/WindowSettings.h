#pragma once
#include <string>

#include "app/CommandLine.h"
#include "engine/render/Renderer.h"

namespace app {

// --size WxH (16 to 8192 each way) and --quality 6-11, for every mode that opens a window: the
// size goes into `window`, the quality level is set. False with a message for a bad value.
bool applyWindowSettings(const CommandLine& cl, engine::WindowOptions& window, std::string& error);

}  // namespace app
