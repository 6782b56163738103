#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldRecords.h"

namespace game {

// Builds the world progress records from the design tree and merges newly shipped worlds, tracks
// and game types into stored ones. On the object "WorldContainer", beside the WorldContainer.
class WorldJsonManager : public engine::Component {
  public:
    WorldContainer* worldContainer = nullptr;

    void awake() override;
    WorldContainer* Container();

    std::string GetNewUserWorldJson();
    std::string AddNewWorldsToSavedWorldJson(const std::string& storedWorldJson);
    AllWorldsClassForJson WorldListToAllWorldsClassForJsonBuffer(
        const std::vector<World>& worlds, const AllWorldsClassForJson& currentWorldsForJson);
    static GameTypeClassForJson CreateNewEmptyGameTypeClassForJson() { return {0, 0}; }
    static AllUnseenMapsData DealWithCurrentUnseenMapsJson();
};

// Developer operation: applies the update merges to the live profile without a version change.
class LocalVersionChangeTest : public engine::Component {
  public:
    void AddNewItems();
};

}  // namespace game
