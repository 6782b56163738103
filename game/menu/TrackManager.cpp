/*
 * Fills the page of one track: game-type buttons with stars and locks, the track's totals and its
 * leaderboard panel. CreateTrackPanel() has to run first, since it sets the indices, locks and
 * leaderboard id that later taps and ranking answers are checked against. An accepted tap copies
 * the choice into the garage manager, then moves on to the car screen or to an explanation pop-up.
 * Rankings come back through an EventManager event, separately from the request.
 */
#include "game/menu/TrackManager.h"

#include "game/menu/SwitchScreens.h"

#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiFactory.h"
#include "game/ai/RaceOpponents.h"
#include "game/core/EventManager.h"
#include "game/data/GameIds.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/SaveManager.h"
#include "game/garage/GarageManager.h"
#include "game/race/TrackScene.h"
#include "game/race/ui/HudStyle.h"

namespace game {

namespace {
const engine::vec4 kNormalColour{0.1f, 0.42f, 0.16f, 0.95f};
const engine::vec4 kHardColour{0.62f, 0.36f, 0.02f, 0.95f};
const engine::vec4 kChallengingColour{0.6f, 0.08f, 0.08f, 0.95f};
// The lock colours are fully opaque because the lock panel covers the whole button, whose labels
// would otherwise show through.
const engine::vec4 kHardLockColour{0.3f, 0.18f, 0.02f, 1};
const engine::vec4 kChallengingLockColour{0.3f, 0.04f, 0.04f, 1};

engine::vec4 difficultyColour(Difficulty d) {
    switch (d) {
        case Difficulty::Normal:
            return kNormalColour;
        case Difficulty::Hard:
            return kHardColour;
        case Difficulty::Challenging:
            return kChallengingColour;
    }
    // Reached only by a value outside the enum, which then looks like Normal.
    return kNormalColour;
}
}  // namespace

void TrackManager::CleanAllButtons() {
    if (!gameTypeContainer) return;
    // a copy: outside a frame each destroy takes effect at once
    const auto children = gameTypeContainer->transform().children();
    for (auto* child : children) {
        auto& go = child->gameObject();
        // Within a frame the destroyed object can still be around, so it is renamed and hidden;
        // otherwise a search for "GameType0" could find the old button, or both would be drawn.
        go.name += "(removed)";
        go.setActive(false);
        engine::destroy(&go);
    }
}

void TrackManager::onEnable() {
    // Paired with the removal in onDisable(), so ranking answers reach the page only while it is
    // enabled.
    EventManager::OnLeaderboardRanking.add(this, &TrackManager::LeaderboardRanking);
}

void TrackManager::onDisable() {
    EventManager::OnLeaderboardRanking.remove(this, &TrackManager::LeaderboardRanking);
}

std::string TrackManager::LeaderboardId(const Track& track) {
    const auto& boards = GameIds::get().leaderboards.LeaderboardDict;
    auto it = boards.find(std::string(leaderboardName(track.leaderboardName)));
    // A board with no id gives an empty string, which CreateTrackPanel() treats as having nobody
    // to ask.
    return it != boards.end() ? it->second : std::string();
}

std::string TrackManager::BestTimeText(float bestTimeMs) {
    // the board holds milliseconds; shown as minutes, seconds and hundredths
    const double s = static_cast<double>(bestTimeMs) / 1000.0;
    // Fractions are cut off, not rounded: 83456 ms gives 83 whole seconds and 8345 % 100 = 45
    // hundredths, shown as "01:23:45". Minutes have no hour to carry into, so an hour reads
    // "60:00:00".
    const long long whole = static_cast<long long>(s);
    const long long hundredths = static_cast<long long>(s * 100.0) % 100;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", whole / 60, whole % 60, hundredths);
    return std::string("BEST TIME: ") + buf;
}

void TrackManager::OpenActiveLeaderBoardPanel(LeaderBoardState state) {
    leaderBoardActiveState = state;
    // All faces are hidden first, so whichever state was showing before, one at most is left
    // visible. Each pointer may be null.
    for (auto* p : {loadingLeaderboardPanel, notLoggedInLeaderboardPanel, loggedInLeaderboardPanel,
                    notConnectedLeaderboardPanel})
        if (p) p->setActive(false);
    engine::GameObject* shown = nullptr;
    switch (state) {
        case LeaderBoardState::Loading:
            shown = loadingLeaderboardPanel;
            break;
        case LeaderBoardState::NotLoggedIn:
            shown = notLoggedInLeaderboardPanel;
            break;
        case LeaderBoardState::LoggedIn:
            shown = loggedInLeaderboardPanel;
            break;
        case LeaderBoardState::NotConnected:
            shown = notConnectedLeaderboardPanel;
            break;
    }
    if (shown) shown->setActive(true);
    // Tappable in just the two states that ShowTrackTimeLeaderboard() acts on: signing in, or
    // opening the board.
    if (leaderboardButton)
        leaderboardButton->interactable =
            state == LeaderBoardState::NotLoggedIn || state == LeaderBoardState::LoggedIn;
}

void TrackManager::LeaderboardRanking(const std::string& leaderboardID, int rank, float bestTime) {
    engine::Log::info("leaderboardID: " + leaderboardID);
    engine::Log::info("rank: " + std::to_string(rank));
    engine::Log::info("bestTime: " + std::to_string(bestTime));
    // The rank doubles as a status: -3 means not signed in and -2 not connected. Other values, 0
    // included, count as an answer for a signed-in player.
    if (rank == -3) {
        OpenActiveLeaderBoardPanel(LeaderBoardState::NotLoggedIn);
        return;
    }
    if (rank == -2) {
        OpenActiveLeaderBoardPanel(LeaderBoardState::NotConnected);
        return;
    }
    OpenActiveLeaderBoardPanel(LeaderBoardState::LoggedIn);
    // a late answer for a page no longer shown changes only the panel
    if (leaderboardID != activeTrackLeaderboardId) return;
    // rank 0: signed in, but no time on this board yet
    if (leaderboardRankText) leaderboardRankText->text = rank > 0 ? "#" + std::to_string(rank) : "#-";
    if (bestTimeText) bestTimeText->text = rank > 0 ? BestTimeText(bestTime) : "BEST TIME: --:--:--";
}

void TrackManager::ShowTrackTimeLeaderboard() {
    auto* services = GooglePlayManager::Instance();
    if (!services) return;
    if (leaderBoardActiveState == LeaderBoardState::NotLoggedIn) {
        // a sign-in that succeeds asks for the ranking again
        OpenActiveLeaderBoardPanel(LeaderBoardState::Loading);
        services->Authenticate();
    } else if (leaderBoardActiveState == LeaderBoardState::LoggedIn) {
        // Opens the board of the track now on the page, using the id kept by CreateTrackPanel().
        services->ShowLeaderboardUI(activeTrackLeaderboardId);
    }
}

void TrackManager::CreateTrackPanel(const Track& track, const std::string& worldName) {
    // The panel shows loading until LeaderboardRanking() brings an answer, or until the end of
    // this method finds that no request can be made.
    OpenActiveLeaderBoardPanel(LeaderBoardState::Loading);
    activeWorldIndex = track.worldIndex;
    activeTrackIndex = track.trackIndex;
    if (trackNameText) trackNameText->text = track.trackName;
    if (worldNameText) worldNameText->text = worldName;
    // A notice left from a tap on the previous track would not apply to this one.
    if (lockedNotice) lockedNotice->setActive(false);
    CreateGameTypeButtons(track);
    // The id is set and the old texts are cleared before the request below, so even an answer that
    // came back at once would match this track and not be wiped.
    activeTrackLeaderboardId = LeaderboardId(track);
    if (leaderboardRankText) leaderboardRankText->text = "";
    if (bestTimeText) bestTimeText->text = "";
    if (auto* services = GooglePlayManager::Instance(); services && !activeTrackLeaderboardId.empty())
        services->GetLeaderboardRanking(activeTrackLeaderboardId);
    else
        OpenActiveLeaderBoardPanel(LeaderBoardState::NotConnected);  // nobody to ask
}

void TrackManager::CreateGameTypeButtons(const Track& track) {
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    // The old buttons go first, as this method runs again for each track shown.
    CleanAllButtons();
    // The player's saved results for this track, matched to its game types by position.
    const auto stored = menu::storedTrack(allWorldsClassForJson, track.worldIndex, track.trackIndex);
    // The possible total counts the game types the track has, while the earned stars and the score
    // come from the saved results. A game type not yet played therefore still raises the possible
    // total.
    totalTrackStars = static_cast<int>(track.gameTypeContainer.size()) * menu::kMaxStarsForOneGameType;
    totalTrackStarsEarned = menu::trackStarsEarned(stored);
    totalTrackScore = menu::trackScore(stored);
    // Kept in a member, because OnGameTypeClicked() consults the same locks by the same index when
    // a button is tapped.
    locks = menu::gameTypeLocks(track.gameTypeContainer, stored, earnedStars, totalStars, challengingState,
                                unlockAll);
    const float w = 340, h = 110, gapX = 20, gapY = 10;
    for (std::size_t i = 0; i < track.gameTypeContainer.size(); ++i) {
        const GameType& entry = track.gameTypeContainer[i];
        // Three columns, centred on the middle one, with rows going down. Steps are 360 across and
        // 120 down, so index 0 sits at (-360, 0), index 2 at (360, 0) and index 4 at (0, -120).
        const int col = static_cast<int>(i % 3), row = static_cast<int>(i / 3);
        const engine::vec2 pos{(static_cast<float>(col) - 1) * (w + gapX),
                               -static_cast<float>(row) * (h + gapY)};
        // The callback keeps this index and not a reference to the track; the tap looks the track
        // up again from the active indices.
        const int index = static_cast<int>(i);
        auto* button = ui::makeAnchoredButton(
            gameTypeContainer, "GameType" + std::to_string(i), "", anchor::Top, pos, {w, h},
            [this, index] { OnGameTypeClicked(index); }, difficultyColour(entry.difficulty));
        auto* box = &button->gameObject();
        // The empty caption is hidden before the labels are added, while it is still the only text
        // the button made itself.
        if (auto* caption = box->getComponentInChildren<ui::Text>()) caption->gameObject().setActive(false);
        // A game type with no saved entry yet shows 0 stars.
        const int stars = i < stored.size() ? stored[i].st : 0;
        ui::makeLabel(box, "Name", menu::gameTypeTitle(entry.gameType), anchor::Top, {0, -8}, {w - 16, 36},
                      28, hud::White, hud::Outline);
        ui::makeLabel(box, "Difficulty", std::string(enumName(entry.difficulty)), anchor::Center, {0, -4},
                      {w - 16, 30}, 24, hud::White);
        ui::makeLabel(box, "Stars",
                      std::to_string(stars) + "/" + std::to_string(menu::kMaxStarsForOneGameType),
                      anchor::Bottom, {0, 6}, {w - 16, 30}, 24, hud::Yellow);
        ui::makeIcon(box, "StarIcon", ui::Icon::Star, anchor::Bottom, {-40, 8}, 26);
        const auto& lock = locks[i];
        // Built for each button and the same size as it, then shown only when the entry is locked.
        // Any difficulty other than Challenging takes the Hard colour and heading.
        auto* panel = ui::makePanel(
            box, "LockPanel", anchor::Center, {0, 0}, {w, h},
            entry.difficulty == Difficulty::Challenging ? kChallengingLockColour : kHardLockColour);
        auto* p = &panel->gameObject();
        ui::makeLabel(p, "Difficulty", entry.difficulty == Difficulty::Challenging ? "CHALLENGING" : "HARD",
                      anchor::Top, {0, -6}, {w - 16, 34}, 24, hud::White, hud::Outline);
        ui::makeLabel(p, "Name", menu::gameTypeTitle(entry.gameType), anchor::Center, {0, 2}, {w - 16, 32},
                      22, hud::White);
        ui::makeLabel(p, "Progress", menu::starsProgress(lock.have, lock.needed), anchor::Bottom, {0, 8},
                      {w - 16, 34}, 26, hud::Yellow, hud::Outline);
        ui::makeIcon(p, "LockIcon", ui::Icon::Lock, anchor::Left, {14, 0}, 48);
        p->setActive(lock.locked);
    }
    // Uses the totals stored in the members above, so it has to follow them.
    FillTotalScoreAndStars();
}

void TrackManager::FillTotalScoreAndStars() {
    if (trackTotalScoreText) trackTotalScoreText->text = "SCORE " + std::to_string(totalTrackScore);
    if (trackTotalStarsText)
        trackTotalStarsText->text =
            "STARS " + std::to_string(totalTrackStarsEarned) + "/" + std::to_string(totalTrackStars);
}

// Returns true once the choice is accepted and stored, and false when it is refused, whether for a
// lock, a missing scene or a missing garage manager. A refusal leaves the garage manager's
// selection as it was.
bool TrackManager::OnGameTypeClicked(int gameTypeIndex) {
    if (!worlds || activeWorldIndex >= static_cast<int>(worlds->size())) return false;
    const World& world = (*worlds)[static_cast<std::size_t>(activeWorldIndex)];
    const Track& track = world.trackContainer.at(static_cast<std::size_t>(activeTrackIndex));
    if (gameTypeIndex < 0 || gameTypeIndex >= static_cast<int>(track.gameTypeContainer.size())) return false;
    const auto& lock = locks.at(static_cast<std::size_t>(gameTypeIndex));
    const GameType& entry = track.gameTypeContainer[static_cast<std::size_t>(gameTypeIndex)];
    // Shared by the two refusals that the player is told about; each part of the notice is
    // optional.
    auto notice = [this](const std::string& text, const std::string& progress) {
        if (lockedNoticeText) lockedNoticeText->text = text;
        if (lockedNoticeProgress) lockedNoticeProgress->text = progress;
        if (lockedNotice) lockedNotice->setActive(true);
    };
    // Tested before the scene is looked up, so a locked game type reports its star requirement
    // even if its track has no scene.
    if (lock.locked) {
        notice(menu::lockRequirement(entry.difficulty, lock.needed),
               menu::starsProgress(lock.have, lock.needed));
        return false;
    }
    // Has to come before the check below, which would otherwise miss track scenes not yet
    // registered.
    registerTrackScenes();
    if (!engine::SceneManager::hasScene(track.sceneNameToLoad)) {
        // a world listed before its track is built: say so rather than load nothing
        notice(track.trackName + " is not built yet", "");
        engine::Log::error("no scene for the track '" + track.sceneNameToLoad + "'");
        return false;
    }
    auto* garage = GarageManager::Instance();
    if (!garage) {
        engine::Log::error("the garage manager is missing; the race cannot start");
        return false;
    }
    // A copy, so the saved stars, score and level cap written into it below do not alter the world
    // data.
    garage->selectedGameType = entry;
    const auto stored = menu::storedTrack(allWorldsClassForJson, track.worldIndex, track.trackIndex);
    // An entry without a saved result keeps the star count and score it was copied with.
    if (gameTypeIndex < static_cast<int>(stored.size())) {
        garage->selectedGameType.starCount = stored[static_cast<std::size_t>(gameTypeIndex)].st;
        garage->selectedGameType.bestScore = stored[static_cast<std::size_t>(gameTypeIndex)].sc;
    }
    // The cap belongs to the world, so it is the same for all of that world's tracks and game
    // types.
    garage->selectedGameType.aiLevelCap = world.AILevelCap();
    garage->selectedMapInfoForGameOver = {world.worldName, track.trackName, track.miniMap,
                                          LeaderboardId(track)};
    garage->worldImageSprite = world.background;
    // Saved only after the checks have passed, so a refused tap does not change the last played
    // map.
    SaveManager::SaveLastPlayedMap(entry.worldIndex);
    // Only noted here; the race scene is not loaded by this method.
    sceneToLoad = track.sceneNameToLoad;
    // With no screen switcher the choice still stands, but no screen or pop-up follows.
    if (!switchScreens) return true;
    // the first time a game type is picked its explanation comes first, and leads on to the car
    if (SaveManager::GetFirstTimeGameTypePlay(entry.gameType)) {
        switchScreens->SwitchScreenToCarSelectionFromMapSelection();
    } else if (entry.gameType == GameTypes::TimeChallange) {
        switchScreens->ShowFirstTimePopupTimeCh();
    } else if (entry.gameType == GameTypes::SpeedTrap) {
        switchScreens->ShowFirstTimePopupSpeedTrap();
    } else {
        // Game types other than the two tested above share the sprint explanation.
        switchScreens->ShowFirstTimePopupSprint();
    }
    return true;
}

}  // namespace game
