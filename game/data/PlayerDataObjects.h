#pragma once
#include <string>

namespace game {

class GameProgress;

// The persistent objects of the player data, made in the start-up scene before the profile
// loads: "VehicleList" (CarJsonManager), "WorldContainer" (WorldContainer, WorldJsonManager,
// LocalVersionChangeTest) and "GoogleSaveManager" (SaveManager, GameProgress). All three survive
// scene loads, so the profile's managers live as long as it. Design data comes from contentDir;
// a bad file throws design::DesignDataError naming the file and the field.
struct PlayerDataObjects {
    static GameProgress* create(const std::string& contentDir);
};

}  // namespace game
