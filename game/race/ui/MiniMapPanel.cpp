/*
 * Builds the minimap as nested rects: a masked frame, a zooming view, and two pivots that carry
 * the map picture and all the icons. A MiniMap component on the view receives the pivots and the
 * car icons. Creation order is drawing order, so the map comes first and the player's arrow last.
 * The icon shapes are computed pixel by pixel and shared through the texture store.
 */
#include "game/race/ui/MiniMapPanel.h"

#include <cmath>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiFactory.h"
#include "game/race/MiniMap.h"
#include "game/race/ui/HudStyle.h"

namespace game {

namespace {

using engine::GameObject;
using engine::vec2;
using engine::vec4;
namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;

// White shapes drawn once, tinted per icon: an arrow pointing up (the cars), one pointing right
// (the start, turned to the grid's heading) and a chequered square (the finish).
void makeIconTextures() {
    // The three textures are stored together, so finding the arrow means the other two are there
    // as well.
    if (engine::TextureStore::get("Hud/MiniMapArrow")) return;
    const int n = 32;
    auto draw = [n](auto inside) {
        auto img = std::make_shared<engine::Image>();
        img->width = img->height = n;
        img->rgba.assign(n * n * 4, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // 0..1, y up
                float u = (x + 0.5f) / n, v = 1.0f - (y + 0.5f) / n;
                // A shape function returns -1 for a clear pixel or a grey level for an opaque one.
                // Under a tint, 255 takes the colour and 30 stays dark.
                int shade = inside(u, v);
                if (shade < 0) continue;
                std::uint8_t* c = &img->rgba[(y * n + x) * 4];
                c[0] = c[1] = c[2] = static_cast<std::uint8_t>(shade);
                c[3] = 255;
            }
        return img;
    };
    // a dark rim keeps the arrows readable on the light road
    auto arrow = [](float u, float v) {
        // Half the arrow's width at this height: 0.225 at v = 0.5, shrinking to about 0.02 at the
        // tip.
        float half = 0.45f * (1.0f - v);  // widest at the tail
        float d = std::abs(u - 0.5f);
        if (v < 0.08f || v > 0.95f || d > half) return -1;
        // Cuts a V into the tail. At v = 0.1 it removes d below about 0.29 while the arrow reaches
        // 0.405, leaving two barbs; at v = 0.35 it closes.
        bool notch = v < 0.35f && d < 0.45f * (0.35f - v) / 0.35f * 0.9f;
        if (notch) return -1;
        // Above about v = 0.82 half is under 0.08, so the whole tip is dark.
        return (d > half - 0.08f || v < 0.14f) ? 30 : 255;
    };
    engine::TextureStore::put("Hud/MiniMapArrow", draw(arrow));
    // Swapping the axes gives the arrow a quarter turn: its tip, at the top of the upright one,
    // now lies at u near 1.
    engine::TextureStore::put("Hud/MiniMapStart", draw([&](float u, float v) { return arrow(1 - v, u); }));
    engine::TextureStore::put("Hud/MiniMapFinish", draw([](float u, float v) {
                                  if (u < 0.1f || u > 0.9f || v < 0.1f || v > 0.9f) return 30;
                                  // Truncation gives cells of a 4 by 4 board: u = 0.3, v = 0.6 is
                                  // cell 1 and 2, an odd sum, so white.
                                  return ((int(u * 4) + int(v * 4)) % 2) ? 255 : 30;
                              }));
}

ui::RectTransform* icon(GameObject* parent, const std::string& name, vec2 size, vec4 color,
                        const std::string& sprite) {
    auto* img = ui::makeImage(parent, name, {0, 0}, size, color, sprite);
    img->raycastTarget = false;
    return img->gameObject().getComponent<ui::RectTransform>();
}

}  // namespace

MiniMap* buildMiniMapPanel(GameObject* inGame, const std::shared_ptr<engine::Image>& picture) {
    makeIconTextures();
    const float size = 200;
    auto* frame = ui::makePanel(inGame, "MiniMap", anchor::TopRight, {-hud::Margin, -hud::Margin - 70 - 12},
                                {size, size}, hud::Backing);
    frame->gameObject().addComponent<ui::RectMask>();
    // the view scales (zoom) inside the fixed frame
    auto* view = &ui::makeStretched(&frame->gameObject(), "View")->gameObject();
    auto* first = ui::makeRect(view, "First Pivot", {0, 0}, {size, size});
    // the pivot's origin is its lower-left corner: the map's world origin
    auto* pivot = ui::makeRect(&first->gameObject(), "Pivot", {0, 0}, {0, 0}, anchor::BottomLeft);
    auto* p = &pivot->gameObject();
    std::string mapSprite;
    if (picture && picture->width > 0) {
        engine::TextureStore::put("Hud/MiniMap", picture);
        mapSprite = "Hud/MiniMap";
    }
    // With no picture the map keeps its place among the pivot's children but is fully clear, so
    // just the icons show.
    icon(p, "Map", {size, size}, {1, 1, 1, mapSprite.empty() ? 0.0f : 0.95f}, mapSprite);
    icon(p, "MinimapStart", {18, 18}, {0.2f, 0.9f, 0.3f, 1}, "Hud/MiniMapStart");
    icon(p, "MinimapEnd", {16, 16}, {1, 1, 1, 1}, "Hud/MiniMapFinish");

    auto* m = view->addComponent<MiniMap>();
    m->firstPivot = first;
    m->pivotMap = pivot;
    const vec4 aiColours[] = {
        {0.95f, 0.25f, 0.2f, 1}, {0.3f, 0.55f, 1.0f, 1}, {0.75f, 0.35f, 0.95f, 1}, {0.2f, 0.85f, 0.85f, 1}};
    // The bound matches aiColours, so another opponent icon needs another colour too. Names count
    // from 1, the array from 0.
    for (int i = 0; i < 4; ++i)
        m->aiCarIcons[i] =
            icon(p, "AI Car " + std::to_string(i + 1), {14, 16}, aiColours[i], "Hud/MiniMapArrow");
    // drawn last: over the opponents
    m->playerCarOnMiniMap = icon(p, "Player Car", {18, 22}, hud::Yellow, "Hud/MiniMapArrow");
    return m;
}

}  // namespace game
