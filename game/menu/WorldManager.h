#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldRecords.h"

namespace game {

class SwitchScreens;

// The world page of the map screen: the world's name, a button per track when the world is open,
// otherwise the lock panel with the stars that open it and how far the player is.
class WorldManager : public engine::Component {
  public:
    engine::ui::Text* worldNameText = nullptr;
    engine::GameObject* nextWorldButton = nullptr;
    engine::GameObject* backWorldButton = nullptr;
    engine::GameObject* trackButtonsContainer = nullptr;
    engine::GameObject* lockPanel = nullptr;
    engine::ui::Text* requiredStarCountText = nullptr;
    engine::ui::Text* lockProgressText = nullptr;
    engine::GameObject* newWorldBadge = nullptr;
    SwitchScreens* switchScreens = nullptr;

    std::vector<World> worldContainer;
    AllWorldsClassForJson allWorldsClassForJson;  // stored progress, read when the menu loads
    int earnedStars = 0;
    int activeWorldIndex = 0;
    std::string worldName;

    void CreateWorldPanel(int worldIndex);
    void GoToWorld(int worldIndex);
    void goToNextWorld();
    void goToPreviousWorld();
    bool CheckIfWorldIsUnlocked() const;
    void CreateTrackButtons();
    void ControlNextBackButtons();
    void CleanAllButtons();
    void OnTrackButtonClicked(int trackIndex);
    void MarkWorldSeen();
};

}  // namespace game
