#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/ai/AICarPerformance.h"
#include "game/core/Enums.h"

namespace game {

// A track's AI design data, content/ai/<track>.json: the cars that take the four grid slots, and
// per game type the two level tables of its AICarLevelHolder (Normal; Hard and Challenging).
//
//   {"name": "RacePark_1", "aiCars": ["Hatch", "Coupe", "Coupe", "GT"],
//    "gameTypes": {"AIRace": {"aiCarPerformances_NORMAL": [
//        {"level": 1, "AICarPerformances": [{"performanceType": "Engine", "value": 170}, ...]}, ...],
//      "aiCarPerformances_HARD": [...]}, "SpeedTrap": {...}, "TimeChallange": {...}}}
//
// Loading checks what the creator relies on: 20 levels per list, every level with the same types
// in the same order, a Control value in each, values above 0, known cars.
struct AIPerformanceTable {
    std::vector<AICarLevelPerformances> normal;
    std::vector<AICarLevelPerformances> hard;
};

struct AITrackTables {
    std::string track;
    std::vector<std::string> aiCars;
    std::map<GameTypes, AIPerformanceTable> gameTypes;

    // Throws ContentError naming the file and the field.
    static AITrackTables load(const std::string& track);
    static AITrackTables parse(const std::string& jsonText, const std::string& track);
    // The tables of a game type; ContentError when the file has none for it.
    const AIPerformanceTable& forGameType(GameTypes type) const;
};

// The AI level cap of the world that holds the track (content/worlds.json); the highest level
// when no world lists the track.
int worldAILevelCap(const std::string& track);

}  // namespace game
