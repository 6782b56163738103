#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Bonuses.h"
#include "game/core/Enums.h"

namespace game {

// One catalogue item as shipped: what the car records and the unlock rules derive from.
struct ShippedTuneItem {
    std::int32_t price = 0;
    std::int32_t unlocked = 0;  // 1: owned from the start
    std::int32_t unlockAtLevel = 0;
    Bonuses bonus;
};

// One car of the garage as shipped (content/garage/cars.json), in garage order.
struct ShippedCar {
    std::string name;
    std::int32_t coinsToUnlock = 0;
    std::int32_t isCarFree = 0;
    std::int32_t unlockAtLevel = 0;
    Bonuses bonus;
    std::array<std::vector<ShippedTuneItem>, 9> catalogues;  // indexed by tuneTypeEnum value

    std::vector<ShippedTuneItem>& catalogue(tuneTypeEnum t) {
        return catalogues[static_cast<std::size_t>(t)];
    }
    const std::vector<ShippedTuneItem>& catalogue(tuneTypeEnum t) const {
        return catalogues[static_cast<std::size_t>(t)];
    }
};

struct CarCatalog {
    std::vector<ShippedCar> cars;

    static constexpr const char* kFile = "garage/cars.json";
    // Throws design::DesignDataError naming the file and the field.
    static CarCatalog load(const std::string& contentDir);
    static CarCatalog parse(const std::string& jsonText, const std::string& label = kFile);
};

}  // namespace game
