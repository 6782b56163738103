// The track page's rank and best-time panel: the board's milliseconds as minutes, seconds and
// hundredths, and the panel each answer of the game services opens.
#include <gtest/gtest.h>

#include "engine/ui/UiFactory.h"
#include "game/core/EventManager.h"
#include "game/menu/TrackManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using game::TrackManager;
using State = TrackManager::LeaderBoardState;
using TrackLeaderboard = testsupport::EngineTest;

TEST(TrackLeaderboardText, BestTimeIsMinutesSecondsHundredths) {
    struct Case {
        float ms;
        const char* text;
    } cases[] = {
        {83456, "BEST TIME: 01:23:45"},  // 83.456 s
        {0, "BEST TIME: 00:00:00"},
        {59999, "BEST TIME: 00:59:99"},  // hundredths truncated, never rounded up to a minute
        {61005, "BEST TIME: 01:01:00"},
        {600000, "BEST TIME: 10:00:00"},
        {6000990, "BEST TIME: 100:00:99"},  // past an hour the minutes keep counting
    };
    for (auto& c : cases) EXPECT_EQ(TrackManager::BestTimeText(c.ms), c.text) << c.ms;
}

TEST_F(TrackLeaderboard, EachAnswerOpensItsPanelAndOnlyTheActiveTracksFillsTheTexts) {
    auto* canvas = engine::ui::makeCanvas("MenuCanvas");
    auto* tm = canvas->addComponent<TrackManager>();
    auto* screen = &engine::ui::makeStretched(canvas, "SelectTrackScreen")->gameObject();
    game::menu::buildTrackLeaderboardPanel(screen, tm);
    tm->activeTrackLeaderboardId = "lb_racepark_1";
    step();
    EXPECT_EQ(tm->leaderBoardActiveState, State::Loading);
    EXPECT_TRUE(tm->loadingLeaderboardPanel->activeSelf());
    EXPECT_FALSE(tm->leaderboardButton->interactable);

    auto shownOnly = [&](engine::GameObject* want) {
        for (auto* p : {tm->loadingLeaderboardPanel, tm->notLoggedInLeaderboardPanel,
                        tm->loggedInLeaderboardPanel, tm->notConnectedLeaderboardPanel})
            if (p->activeSelf() != (p == want)) return false;
        return true;
    };
    game::EventManager::LeaderboardRanking("lb_racepark_1", -3, 0);
    EXPECT_EQ(tm->leaderBoardActiveState, State::NotLoggedIn);
    EXPECT_TRUE(shownOnly(tm->notLoggedInLeaderboardPanel));
    EXPECT_TRUE(tm->leaderboardButton->interactable);  // it starts the sign-in

    game::EventManager::LeaderboardRanking("lb_racepark_1", -2, 0);
    EXPECT_EQ(tm->leaderBoardActiveState, State::NotConnected);
    EXPECT_TRUE(shownOnly(tm->notConnectedLeaderboardPanel));
    EXPECT_FALSE(tm->leaderboardButton->interactable);

    game::EventManager::LeaderboardRanking("lb_racepark_1", 4, 83456);
    EXPECT_EQ(tm->leaderBoardActiveState, State::LoggedIn);
    EXPECT_TRUE(shownOnly(tm->loggedInLeaderboardPanel));
    EXPECT_TRUE(tm->leaderboardButton->interactable);
    EXPECT_EQ(tm->leaderboardRankText->text, "#4");
    EXPECT_EQ(tm->bestTimeText->text, "BEST TIME: 01:23:45");

    // a late answer for another track switches the panel only
    game::EventManager::LeaderboardRanking("lb_desert_1", 9, 1000);
    EXPECT_EQ(tm->leaderBoardActiveState, State::LoggedIn);
    EXPECT_EQ(tm->leaderboardRankText->text, "#4");
    EXPECT_EQ(tm->bestTimeText->text, "BEST TIME: 01:23:45");

    // signed in with no time on the board yet
    game::EventManager::LeaderboardRanking("lb_racepark_1", 0, 0);
    EXPECT_EQ(tm->leaderboardRankText->text, "#-");
    EXPECT_EQ(tm->bestTimeText->text, "BEST TIME: --:--:--");

    // off the page (the menu left) it hears nothing
    canvas->setActive(false);
    game::EventManager::LeaderboardRanking("lb_racepark_1", -3, 0);
    EXPECT_EQ(tm->leaderBoardActiveState, State::LoggedIn);
}

}  // namespace
