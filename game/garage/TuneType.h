#pragma once
#include <string>
#include <type_traits>

#include "game/core/Enums.h"

namespace engine {
class GameObject;
}

namespace game {

// One tuning category of a shop screen's category list: which category it is, the sound its
// button plays when it opens, the templates its category and product buttons are made from, and
// the category's pending choice (what it costs, which item). The category type is known by its
// nested name, TuneType::tuneTypeEnum, as the shops and the records use it.
struct TuneType {
    using tuneTypeEnum = game::tuneTypeEnum;

    tuneTypeEnum tuneType = tuneTypeEnum::Engine;
    std::string buttonAudioEffect;  // a sound of the synthesised library ("tuneItem", ...)
    engine::GameObject* categoryButtonTemplate = nullptr;
    engine::GameObject* productButtonTemplate = nullptr;
    int tempPrice = 0;      // price of the pending choice; 0 when nothing is to be paid
    int selectedIndex = 0;  // the item chosen in the category
};

static_assert(std::is_same_v<TuneType::tuneTypeEnum, tuneTypeEnum>);

}  // namespace game
