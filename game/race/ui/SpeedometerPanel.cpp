/*
 * Draws the round speedometer from two pictures computed in code, so it needs no image files. Each
 * sprite function makes its picture on first use, puts it in the TextureStore and returns the name
 * under which images refer to it. buildSpeedometer layers disc, faint ring, filling ring and
 * texts, and gives the moving parts to a DashboardDisplay.
 */
#include "game/race/ui/SpeedometerPanel.h"

#include <cmath>
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/UiFactory.h"
#include "game/race/DashboardDisplay.h"
#include "game/race/ui/HudStyle.h"

namespace game {

std::string speedRingSprite() {
    if (!engine::TextureStore::get("Hud/SpeedRing")) {
        auto img = std::make_shared<engine::Image>();
        img->width = img->height = 128;
        img->rgba.assign(128 * 128 * 4, 0);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // The half pixel measures from pixel centres, which keeps the circle symmetric
                // about the middle of the 128-pixel picture.
                float dx = x + 0.5f - 64, dy = y + 0.5f - 64, r = std::sqrt(dx * dx + dy * dy);
                // The band is centred on radius 54 and reaches zero 9 pixels to either side, at 45
                // and 63, just inside the picture. The factor 1.6 widens the solid core to about
                // 3.4 pixels each way; the excess above 1 must be cut off before the conversion,
                // as 1.6 * 255 does not fit a byte.
                float a = engine::math::clamp01(1 - std::abs(r - 54) / 9.0f) * 1.6f;
                std::uint8_t* p = &img->rgba[(y * 128 + x) * 4];
                // White even where transparent, so the image's colour alone sets the tint and
                // filtering brings in no dark fringe.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::min(1.0f, a) * 255);
            }
        engine::TextureStore::put("Hud/SpeedRing", img);
    }
    return "Hud/SpeedRing";
}

std::string speedDiscSprite() {
    if (!engine::TextureStore::get("Hud/SpeedDisc")) {
        auto img = std::make_shared<engine::Image>();
        img->width = img->height = 128;
        img->rgba.assign(128 * 128 * 4, 0);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                float dx = x + 0.5f - 64, dy = y + 0.5f - 64, r = std::sqrt(dx * dx + dy * dy);
                std::uint8_t* p = &img->rgba[(y * 128 + x) * 4];
                p[0] = p[1] = p[2] = 255;
                // Opaque up to radius 63 and clear from 64, which leaves one pixel of soft edge.
                p[3] = static_cast<std::uint8_t>(engine::math::clamp01(64 - r) * 255);
            }
        engine::TextureStore::put("Hud/SpeedDisc", img);
    }
    return "Hud/SpeedDisc";
}

DashboardDisplay* buildSpeedometer(engine::GameObject* parent, engine::vec2 anchor, engine::vec2 pos,
                                   float size) {
    using namespace engine::ui;
    auto* disc = makePanel(parent, "Dashboard", anchor, pos, {size, size}, hud::Backing);
    disc->sprite = speedDiscSprite();
    auto* go = &disc->gameObject();
    auto* track = makeImage(go, "Ring", {0, 0}, {size, size}, {1, 1, 1, 0.25f}, speedRingSprite());
    track->raycastTarget = false;
    // Same picture and size as the faint ring beneath, so the filled part covers it exactly; it
    // starts empty.
    auto* ring = makeImage(go, "Fill", {0, 0}, {size, size}, {0, 0.92f, 1, 1}, speedRingSprite());
    ring->raycastTarget = false;
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    ring->fillAmount = 0;
    auto* dash = go->addComponent<DashboardDisplay>();
    dash->speedRing = ring;
    // Positions, boxes and fonts are given for a 200-unit dial. At size 100, k is 0.5 and the
    // speed's font drops from 60 to 30; fractions of a font size are cut off.
    const float k = size / 200.0f;
    dash->KMHLabel = makeLabel(go, "Speed", "0", anchor::Center, {0, 12 * k}, {150 * k, 70 * k},
                               static_cast<int>(60 * k), hud::White, hud::Outline);
    dash->KMHOrMphHeader = makeLabel(go, "Unit", "KPH", anchor::Center, {0, -34 * k}, {110 * k, 30 * k},
                                     static_cast<int>(24 * k), hud::White, hud::Outline);
    dash->GearLabel = makeLabel(go, "Gear", "N", anchor::Center, {0, -66 * k}, {60 * k, 34 * k},
                                static_cast<int>(30 * k), hud::Yellow, hud::Outline);
    return dash;
}

}  // namespace game
