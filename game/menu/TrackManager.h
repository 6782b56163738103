#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldRecords.h"
#include "game/menu/MenuLocks.h"

namespace game {

class SwitchScreens;

// The game-type page of one track: a button per entry with its stars and, when locked, what opens
// it. Pressing an open entry stores the choice and goes on to the car; pressing a locked one shows
// its requirement and starts nothing.
class TrackManager : public engine::Component {
  public:
    engine::ui::Text* trackNameText = nullptr;
    engine::ui::Text* worldNameText = nullptr;
    engine::ui::Text* trackTotalScoreText = nullptr;
    engine::ui::Text* trackTotalStarsText = nullptr;
    engine::GameObject* gameTypeContainer = nullptr;
    engine::GameObject* lockedNotice = nullptr;
    engine::ui::Text* lockedNoticeText = nullptr;      // what opens the entry
    engine::ui::Text* lockedNoticeProgress = nullptr;  // how far the player is

    SwitchScreens* switchScreens = nullptr;
    const std::vector<World>* worlds = nullptr;
    AllWorldsClassForJson allWorldsClassForJson;
    int earnedStars = 0, totalStars = 0, challengingState = 0;
    bool unlockAll = false;
    int activeWorldIndex = 0, activeTrackIndex = 0;
    int totalTrackScore = 0, totalTrackStars = 0, totalTrackStarsEarned = 0;
    std::vector<menu::GameTypeLock> locks;

    void CreateTrackPanel(const Track& track, const std::string& worldName);
    void CreateGameTypeButtons(const Track& track);
    void FillTotalScoreAndStars();
    void CleanAllButtons();
    // What a game-type button does: stores the choice in the garage manager and goes on to the car
    // (after the game type's first-time explanation); false when the entry is locked (its
    // requirement is shown) or its track is not built.
    bool OnGameTypeClicked(int gameTypeIndex);
    // The scene of the chosen entry's track, loaded by the car screen's "RACE".
    static inline std::string sceneToLoad;
};

}  // namespace game
