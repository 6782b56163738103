#pragma once
#include <string>
#include <vector>

#include "game/content/CarTemplates.h"

namespace game {
class CarSpecs;
}

namespace game::garage {

// A car template with its CarSpecs: the catalogue of content/garage/cars.json and the ranges of
// content/cars/<name>.json. `id` is the car's index in the garage.
engine::GameObject* buildCarTemplateWithSpecs(int index, content::CarRole role);

// The 0-100 km/h time of a car with the given engine and transmission tiers (item indexes), measured
// by driving it flat out from rest on flat ground in the physics, headless. Resets the engine.
// Returns the seconds, or a negative value when the car never reached 100 in 30 s.
float measureZeroToHundred(int carIndex, int engineTier, int transmissionTier);

struct ZeroToHundredRow {
    std::string car;
    int coinsToUnlock = 0;
    std::vector<float> engineTiers;        // transmission at tier 1
    std::vector<float> transmissionTiers;  // engine at tier 1
};
std::vector<ZeroToHundredRow> measureAllZeroToHundred();
std::string formatZeroToHundredTable(const std::vector<ZeroToHundredRow>& rows);

}  // namespace game::garage
