#pragma once
#include <string>
#include <vector>

#include "game/core/Enums.h"

namespace game {

// One difficulty's gate allowances (seconds per gate, in gate order) at pilot levels 1, 10, 20.
struct TimeChallanges {
    Difficulty dificulty = Difficulty::Normal;
    std::vector<float> gateTimesForLevel1;
    std::vector<float> gateTimesForLevel10;
    std::vector<float> gateTimesForLevel20;
};

// The gate-time tables of a track, from content/gatetimes/<track>.json. A missing or malformed
// file throws design::DesignDataError (a std::runtime_error) naming the file and the field.
std::vector<TimeChallanges> loadGateTimes(const std::string& trackName);
std::vector<TimeChallanges> loadGateTimesFile(const std::string& path);

}  // namespace game
