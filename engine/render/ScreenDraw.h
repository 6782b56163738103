#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/DrawList.h"

namespace engine {

// The 2D overlay drawn over every camera: the UI layer's draw lists (and any tool's) in screen
// pixels. Sources run once per frame in order of `order`, lowest first.
class ScreenDraw {
  public:
    using Source = std::function<void(ui::DrawList&)>;
    static std::uint64_t addSource(Source source, int order = 0);
    static void removeSource(std::uint64_t id);
    static bool hasSources();
    // Collects every source into one list (the backend calls it once per frame).
    static void collect(ui::DrawList& out);
    static bool enabled();
    static void setEnabled(bool on);  // hides the whole overlay (tools, comparisons)
    static void reset();
};

// Appends an axis-aligned quad as its own command.
void addScreenQuad(ui::DrawList& list, float x, float y, float w, float h, const vec4& color,
                   const std::string& texture = {}, vec2 uv0 = vec2(0), vec2 uv1 = vec2(1));

// A draw list turned into batches ready for the GPU: clipped on the CPU (so clip rectangles cost
// no state changes or extra draws) and merged into one batch per run of equal textures.
struct ScreenBatch {
    std::string texture;
    std::vector<ui::DrawVertex> vertices;
    std::vector<std::uint32_t> indices;
};
std::vector<ScreenBatch> buildScreenBatches(const ui::DrawList& list);

}  // namespace engine
