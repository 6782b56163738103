#pragma once
// What the garage screens share: their category orders, the canvas look-ups by path and the
// coin format.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "game/core/Enums.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace game::garage {

// The performance shop's category order, the order of its buttons and of the spec bars.
inline constexpr tuneTypeEnum kPerformance[] = {tuneTypeEnum::Engine, tuneTypeEnum::Transmision,
                                                tuneTypeEnum::Brake, tuneTypeEnum::Nitro,
                                                tuneTypeEnum::Control};
inline constexpr const char* kHeaders[] = {"ENGINE", "TRANSMISSION", "BRAKES", "NITRO", "TIRES"};
inline constexpr const char* kBars[] = {"Top Speed Main Slider", "Acceleration Slider", "Brake Slider",
                                        "Nitro Slider", "Tires Slider"};
// The cosmetic shop's categories, in the order of its category buttons.
inline constexpr tuneTypeEnum kCosmetic[] = {tuneTypeEnum::Color, tuneTypeEnum::Wheel, tuneTypeEnum::Decal,
                                             tuneTypeEnum::FrontDecal};
inline constexpr const char* kCosmeticHeaders[] = {"COLOR", "WHEELS", "DECALS", "FRONT"};
inline constexpr int kProducts = 6;

// "{0:0,0}": at least two digits, thousands grouped.
std::string coinFormat(int v);
// A bar's 0-100 figure for a value in its category's units.
int zeroToHundred(int bar, float value);

// Child paths under "MenuCanvas", hidden panels included.
engine::GameObject* child(const std::string& path);
void setText(const std::string& path, const std::string& text);
void show(const std::string& path, bool on);
engine::ui::Button* button(engine::GameObject* parent, const std::string& name, const std::string& label,
                           engine::vec2 pos, engine::vec2 size, std::function<void()> fn,
                           engine::vec4 colour = {0.15f, 0.4f, 0.8f, 1});
// Keeps a centre-anchored box at its distance from the top (or bottom) edge of the 720-high
// reference canvas, so on a wider, shorter screen it stays by that edge instead of running off it.
void pinToEdge(const std::string& path, bool top);
// The small count badge "NewItemIcon" (with "NewItemIcon/Text") at a button's top right corner.
engine::GameObject* addNewItemIcon(engine::GameObject* button, engine::vec2 at);

}  // namespace game::garage
