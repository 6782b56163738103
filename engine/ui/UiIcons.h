#pragma once
// The game's icons, painted in code from distance fields (no picture files): each is a 128x128
// texture with a soft, anti-aliased edge and a dark rim so it reads on sky and on panels alike.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine::ui {

enum class Icon { Star, StarEmpty, Coin, Nitro, Gate, Lock, Trophy, Clock, Speed };

// The sprite name of an icon ("ui/icon/star" ...), painted into the TextureStore on first use
// (and again after the store was cleared).
std::string iconSprite(Icon icon);
// Paints an icon at `size` pixels, for tests and for writing the pictures out.
std::shared_ptr<engine::Image> paintIcon(Icon icon, int size = 128);
const char* iconName(Icon icon);

}  // namespace engine::ui
