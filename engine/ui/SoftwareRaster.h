#pragma once
#include "engine/render/Texture.h"
#include "engine/ui/DrawList.h"

namespace engine::ui {

// Draws a DrawList into a picture on the CPU, the way the renderer is meant to: textures from
// engine::TextureStore sampled nearest, straight alpha blended over what is there, clip rects as
// scissors. For headless screenshots of the interface and for tests; not for frames.
void rasterize(const DrawList& list, engine::Image& target);

}  // namespace engine::ui
