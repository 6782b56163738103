/*
 * Builds the leaderboard button in the screen's bottom right corner, with four faces laid over
 * each other inside it, one for each leaderboard state. The parts are handed to the TrackManager,
 * whose OpenActiveLeaderBoardPanel() shows one face at a time, so the closing call has to wait
 * until the button and faces are set.
 */
#include "engine/ui/UiFactory.h"
#include "game/menu/TrackManager.h"
#include "game/race/ui/HudStyle.h"

namespace game::menu {

namespace {
namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;
constexpr float kW = 340, kH = 80;

// One state's face: a title line and a second line.
engine::GameObject* statePanel(engine::GameObject* box, const std::string& name, const std::string& title,
                               const std::string& line, ui::Text** titleText = nullptr,
                               ui::Text** lineText = nullptr) {
    auto* p = &ui::makeStretched(box, name)->gameObject();
    auto* t =
        ui::makeLabel(p, "Title", title, anchor::Top, {0, -6}, {kW - 24, 36}, 28, hud::Yellow, hud::Outline);
    auto* l = ui::makeLabel(p, "Line", line, anchor::Bottom, {0, 6}, {kW - 24, 32}, 24, hud::White);
    // Only the signed-in face changes its text later, so the other callers leave these pointers
    // out.
    if (titleText) *titleText = t;
    if (lineText) *lineText = l;
    p->setActive(false);
    return p;
}
}  // namespace

void buildTrackLeaderboardPanel(engine::GameObject* screen, TrackManager* tm) {
    // The callback keeps the plain tm pointer, so the manager must live as long as the button can
    // be tapped.
    auto* button = ui::makeAnchoredButton(
        screen, "Leaderboard", "", anchor::BottomRight, {-hud::Margin, hud::Margin}, {kW, kH},
        [tm] { tm->ShowTrackTimeLeaderboard(); }, hud::ButtonColour);
    auto* box = &button->gameObject();
    // Done before the faces are added, so that the text found is the button's own caption and not
    // one of theirs.
    if (auto* caption = box->getComponentInChildren<ui::Text>()) caption->gameObject().setActive(false);
    tm->leaderboardButton = button;
    tm->loadingLeaderboardPanel = statePanel(box, "Loading", "LEADERBOARD", "Loading...");
    tm->notLoggedInLeaderboardPanel = statePanel(box, "NotLoggedIn", "LEADERBOARD", "Tap to sign in");
    tm->notConnectedLeaderboardPanel = statePanel(box, "NotConnected", "LEADERBOARD", "Not connected");
    tm->loggedInLeaderboardPanel =
        statePanel(box, "LoggedIn", "", "", &tm->leaderboardRankText, &tm->bestTimeText);
    tm->leaderboardRankText->gameObject().name = "Rank";
    tm->bestTimeText->gameObject().name = "BestTime";
    tm->OpenActiveLeaderBoardPanel(TrackManager::LeaderBoardState::Loading);
}

}  // namespace game::menu
