#pragma once
// What the UI hands to the renderer each frame: 2D triangles in screen pixels, batched by texture
// and clip rectangle. The renderer never sees widgets, only this list.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine::ui {

struct DrawVertex {
    vec2 pos;    // pixels, origin top-left, y down
    vec2 uv;     // texture coordinates, (0,0) = first row of the Image's pixels
    vec4 color;  // straight (not premultiplied) RGBA, multiplied with the texture
};

// Pixel rectangle, origin top-left.
struct ClipRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ClipRect&) const = default;
};

struct DrawCommand {
    // A name in engine::TextureStore; empty = untextured (vertex colour only). Plain shapes
    // usually come with the font atlas and a uv on one of its white texels, so they share
    // batches with text.
    std::string texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;  // triangles: a multiple of 3
    bool clipped = false;          // when set, draw only inside `clip` (scissor)
    ClipRect clip;
};

// Drawn in order with alpha blending, no depth test, on top of the 3D frame.
struct DrawList {
    int screenWidth = 0, screenHeight = 0;
    std::vector<DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand> commands;

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    bool empty() const { return commands.empty(); }
};

// Builds the list from every active canvas (lowest sorting order first, then hierarchy order),
// for the current engine::Screen size. Cheap when nothing is on screen.
void buildDrawList(DrawList& out);

}  // namespace engine::ui
