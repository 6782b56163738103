#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldRecords.h"
#include "game/menu/MenuLocks.h"

namespace game {

class SwitchScreens;

// The game-type page of one track: a button per entry with its stars and, when locked, what opens
// it. Pressing an open entry stores the choice and goes on to the car; pressing a locked one shows
// its requirement and starts nothing. Beside them the player's rank and best time on the track's
// board, as the game services answer.
class TrackManager : public engine::Component {
  public:
    enum class LeaderBoardState { Loading = 0, NotLoggedIn = 1, LoggedIn = 2, NotConnected = 3 };

    engine::ui::Text* trackNameText = nullptr;
    engine::ui::Text* worldNameText = nullptr;
    engine::ui::Text* trackTotalScoreText = nullptr;
    engine::ui::Text* trackTotalStarsText = nullptr;
    engine::GameObject* gameTypeContainer = nullptr;
    engine::GameObject* lockedNotice = nullptr;
    engine::ui::Text* lockedNoticeText = nullptr;      // what opens the entry
    engine::ui::Text* lockedNoticeProgress = nullptr;  // how far the player is

    engine::ui::Text* leaderboardRankText = nullptr;
    engine::ui::Text* bestTimeText = nullptr;
    engine::ui::Button* leaderboardButton = nullptr;
    engine::GameObject* loadingLeaderboardPanel = nullptr;
    engine::GameObject* notLoggedInLeaderboardPanel = nullptr;
    engine::GameObject* loggedInLeaderboardPanel = nullptr;
    engine::GameObject* notConnectedLeaderboardPanel = nullptr;

    SwitchScreens* switchScreens = nullptr;
    const std::vector<World>* worlds = nullptr;
    AllWorldsClassForJson allWorldsClassForJson;
    int earnedStars = 0, totalStars = 0, challengingState = 0;
    bool unlockAll = false;
    int activeWorldIndex = 0, activeTrackIndex = 0;
    int totalTrackScore = 0, totalTrackStars = 0, totalTrackStarsEarned = 0;
    std::vector<menu::GameTypeLock> locks;
    std::string activeTrackLeaderboardId;
    LeaderBoardState leaderBoardActiveState = LeaderBoardState::Loading;

    void onEnable() override;
    void onDisable() override;

    void CreateTrackPanel(const Track& track, const std::string& worldName);
    void CreateGameTypeButtons(const Track& track);
    void FillTotalScoreAndStars();
    void CleanAllButtons();
    // What a game-type button does: stores the choice in the garage manager and goes on to the car
    // (after the game type's first-time explanation); false when the entry is locked (its
    // requirement is shown) or its track is not built.
    bool OnGameTypeClicked(int gameTypeIndex);

    void OpenActiveLeaderBoardPanel(LeaderBoardState state);
    // The game services' answer for a board: rank -3 not signed in, -2 no valid answer.
    void LeaderboardRanking(const std::string& leaderboardID, int rank, float bestTime);
    // The leaderboard button: signs in when signed out, shows the track's board when signed in.
    void ShowTrackTimeLeaderboard();
    // "BEST TIME: mm:ss:hh" of a board value in milliseconds.
    static std::string BestTimeText(float bestTimeMs);
    // The board id of a track's leaderboard name, from the game-services ids; empty when none.
    static std::string LeaderboardId(const Track& track);
    // The scene of the chosen entry's track, loaded by the car screen's "RACE".
    static inline std::string sceneToLoad;
};

namespace menu {
// The track page's rank and best-time panel (a button: sign in, or the track's board), with one
// child per leaderboard state, bottom right of the game-type screen.
void buildTrackLeaderboardPanel(engine::GameObject* screen, TrackManager* tm);
}  // namespace menu

}  // namespace game
