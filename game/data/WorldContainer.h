#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/GameType.h"
#include "game/core/MiniMapCoordinates.h"

namespace game {

// The track's best-time leaderboard.
enum class LeaderboardNamesEnum : std::int32_t {
    RacePark_1 = 0,
    RacePark_2 = 1,
    RacePark_3 = 2,
    LakeShore_1 = 3,
    LakeShore_2 = 4,
    LakeShore_3 = 5,
    Desert_1 = 6,
    Desert_2 = 7,
    Desert_3 = 8,
    Airport_1 = 9,
    Airport_2 = 10,
    Canal_1 = 11,
    Canal_2 = 12,
};
std::string_view leaderboardName(LeaderboardNamesEnum v);

struct Track {
    std::string trackName;
    std::string sceneNameToLoad;
    std::string miniMap;  // texture name
    MiniMapCoordinates miniMapCoordinates;
    std::string background;         // runtime: the world's, copied in by the world menu
    std::string trackBannerSprite;  // texture name
    float lengthKm = 0.0f;
    LeaderboardNamesEnum leaderboardName = LeaderboardNamesEnum::RacePark_1;
    int worldIndex = 0;  // runtime
    int trackIndex = 0;  // runtime
    std::vector<GameType> gameTypeContainer;
};

struct World {
    struct Prerequirements {
        int unlockAtLevel = 0;  // carried by the design data; worlds open by stars alone
    };
    int worldIndex = 0;  // runtime
    std::string worldName;
    int starsToUnlock = 0;
    int aiLevelCap = 0;
    std::string background;  // texture name
    Prerequirements prerequirements;
    std::vector<Track> trackContainer;

    int StarsToUnlock() const { return starsToUnlock; }
    void StarsToUnlock(int v) { starsToUnlock = v; }
    int AILevelCap() const { return aiLevelCap; }
};

// The design tree of worlds, tracks and game types, on the object "WorldContainer". A position in
// each list is the index used everywhere.
class WorldContainer : public engine::Component {
  public:
    std::vector<World> worldContainer;

    void awake() override { SetWorldIndexes(); }
    void SetWorldIndexes();

    static constexpr const char* kFile = "worlds.json";
    // content/worlds.json; throws design::DesignDataError naming the file and the field.
    static std::vector<World> LoadDesign(const std::string& contentDir);
    static std::vector<World> ParseDesign(const std::string& jsonText, const std::string& label = kFile);
};

}  // namespace game
