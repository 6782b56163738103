#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/Bonuses.h"
#include "game/core/Enums.h"
#include "game/core/GameType.h"
#include "game/core/MiniMapCoordinates.h"

namespace game {

// What the results screen shows about the raced track.
struct SelectedMapInfoForGameOver {
    std::string worldName;
    std::string trackName;
    std::string kroki;  // the track's map picture (texture name)
    std::string leaderBoardId;
};

// The player's current choice (car, track entry, difficulty) carried from the menu into a race.
// Lives on "GameManager" for the whole run; a later copy removes itself.
class GarageManager : public engine::Component {
  public:
    static GarageManager* instance;
    static int selectedCarIndex;

    GameType selectedGameType;
    SelectedMapInfoForGameOver selectedMapInfoForGameOver;
    MiniMapCoordinates miniMapCoordinates;
    std::string worldImageSprite;
    Bonuses totalBonuses;

    engine::vec4 easyColor{0.2f, 0.8f, 0.2f, 1};
    engine::vec4 hardColor{1, 0.6f, 0, 1};
    engine::vec4 hardLockedPanelColor{0.5f, 0.3f, 0, 1};
    engine::vec4 challengingColor{0.9f, 0.1f, 0.1f, 1};
    engine::vec4 challengingLockPanelColor{0.45f, 0.05f, 0.05f, 1};
    std::map<Difficulty, engine::vec4> difficultyColorDict;

    static GarageManager* Instance() { return instance; }
    static void setCarIndex(int index) { selectedCarIndex = index; }
    const Bonuses& TotalBonuses() const { return totalBonuses; }
    void TotalBonuses(const Bonuses& b) { totalBonuses = b; }

    // The settings key of the game's store page (an http(s) address).
    static constexpr const char* kStorePageSetting = "store.pageURL";
    // Click sound, then the game's page in the store, opened outside the game.
    void rateApp();
    // The game services' leaderboard overview, or one board.
    void ShowLeaderboard();
    void ShowTrackTimeLeaderboard(const std::string& lbId);
    // The interface click, when an audio owner is there to play it.
    static std::function<void()>& clickSound();

    void awake() override;
    void onDestroy() override;
};

}  // namespace game
