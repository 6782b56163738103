#include "ResultsTestScene.h"
#include "game/core/EventManager.h"
#include "game/progression/BindCircleForImage.h"
#include "game/progression/CoinManager.h"
#include "game/progression/RaceEarnings.h"
#include "game/progression/TextCounterAnimation.h"

using namespace game;
using resultstest::ResultsSceneTest;

namespace {

TEST(RaceEarningsTest, ProductsAreFormedInFloatsBeforeTheCeiling) {
    struct Case {
        int score;
        Bonuses bonus;  // gold, xp
        RaceEarnings want;
    } cases[] = {
        {2000, {20, 10}, {180, 18, 198, 2400, 480, 2880}},
        // 0.09 x 5000 in 32-bit floats lies just above 450
        {5000, {0, 0}, {451, 0, 451, 6000, 0, 6000}},
        {0, {20, 10}, {0, 0, 0, 0, 0, 0}},
        {19000, {12.5f, 0}, {1711, 0, 1711, 22800, 2850, 25650}},
    };
    for (auto& c : cases) {
        EXPECT_EQ(RaceEarnings::From(c.score, c.bonus), c.want) << "score " << c.score;
    }
}

TEST_F(ResultsSceneTest, AFinishedRacePaysRecordsAndPostsOnce) {
    startPlayer();
    buildRaceWithResults();
    const int coinsBefore = SaveManager::GetTotalCoin();
    timeLeft(5);
    finishRace(true);
    const RaceProgress& p = gom->progress;
    ASSERT_TRUE(p.profileWritten);
    EXPECT_TRUE(p.profileFlushed);
    // finish 7000 + finish time 3200 + three new stars 3600 (+ no crash: no car ever crashed)
    EXPECT_EQ(gom->starsEarned, 3);
    EXPECT_EQ(gom->bonusScores[BonusScores::starBonus].score(), 3600);
    EXPECT_EQ(p.earnings, RaceEarnings::From(gom->totalScore, {}));
    EXPECT_EQ(SaveManager::GetTotalCoin(), coinsBefore + p.earnings.totalEarnedCoins);
    EXPECT_EQ(SaveManager::GetXP(), p.xpAfter);
    EXPECT_EQ(SaveManager::GetLevel(), p.levelAfter);
    EXPECT_EQ(record().sc, gom->totalScore);
    EXPECT_EQ(record().st, 3);
    EXPECT_EQ(SaveManager::GetEarnedStars(), 3);

    // what reached the device is the same profile
    engine::Prefs::close();
    GameData stored = GameData::fromJson(engine::Prefs::encrypted().getString(GameProgress::kKey));
    EXPECT_EQ(stored.XP(), p.xpAfter);
    EXPECT_EQ(stored.TotalCoin(), coinsBefore + p.earnings.totalEarnedCoins);

    step(2);
    auto rows = services()->boardRows("lb_total_score");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value, gom->totalScore);
    ASSERT_EQ(services()->boardRows("lb_racepark_1").size(), 1u);
    bool welcome = false;
    int raceSteps = -1;
    for (auto& a : services()->achievements()) {
        if (a.id == "ach_wellcome") welcome = a.unlocked;
        if (a.id == "ach_race_complete_25") raceSteps = a.steps;
    }
    EXPECT_TRUE(welcome);
    EXPECT_EQ(raceSteps, 1);
}

TEST_F(ResultsSceneTest, RepeatedRacesPayNewStarsOnlyForStarsNotHeldBefore) {
    startPlayer();
    struct Race {
        float timeLeft;
        int wantStarLine, wantSc, wantSt;  // wantSc -1: the first race's score
    };
    // two stars, then three (one new), then one (none new, a lower score: the records stay)
    const Race races[] = {{3, 2400, -1, 2}, {5, 1200, -2, 3}, {1, 0, -2, 3}};
    int best = 0;
    for (auto& r : races) {
        buildRaceWithResults();
        timeLeft(r.timeLeft);
        finishRace(true);
        ASSERT_TRUE(gom->progress.profileWritten);
        EXPECT_EQ(gom->bonusScores[BonusScores::starBonus].score(), r.wantStarLine) << r.timeLeft;
        best = std::max(best, gom->totalScore);
        EXPECT_EQ(record().sc, best);
        EXPECT_EQ(record().st, r.wantSt);
        EXPECT_EQ(gom->progress.newBestScore, gom->totalScore > gom->progress.bestScoreBefore);
    }
}

TEST_F(ResultsSceneTest, AFailedRaceStillPaysButRecordsAndPostsNothing) {
    startPlayer();
    buildRaceWithResults();
    race.scoreManager->airTimeTotal = 1.25f;  // the one line a failed race keeps: 600
    const int xp = SaveManager::GetXP();
    finishRace(false);
    EXPECT_EQ(gom->totalScore, 600);
    EXPECT_EQ(gom->starsEarned, 0);
    EXPECT_EQ(SaveManager::GetXP(), xp + 55);  // 0.09 x 600 in floats lies just above 54
    EXPECT_EQ(SaveManager::GetTotalCoin(), 720);
    EXPECT_EQ(record().sc, 0);
    step(2);
    EXPECT_TRUE(services()->boardRows("lb_total_score").empty());
    EXPECT_TRUE(services()->boardRows("lb_racepark_1").empty());
}

TEST_F(ResultsSceneTest, XPAcrossSeveralLevelsIsWrittenAndShownSegmentBySegment) {
    startPlayer();
    GameProgress::Instance()->Data().setXP(900);  // 100 short of level 2
    buildRaceWithResults();
    timeLeft(5);
    finishRace(true, 0.05f);
    const RaceProgress& p = gom->progress;
    // score XP: 100 fill level 1, 1200 level 2, the rest goes to level 3 (the bonus adds a
    // zero-length segment)
    const int rest = p.earnings.scoreBasedEarnedXP - 1300;
    ASSERT_GT(rest, 0);
    ASSERT_EQ(p.segments.size(), 2u);
    EXPECT_EQ(p.segments[0], (std::vector<FromTo>{{900, 1000, 1, CircleType::scoreXP},
                                                  {0, 1200, 2, CircleType::scoreXP},
                                                  {0, rest, 3, CircleType::scoreXP}}));
    EXPECT_EQ(p.levelAfter, 3);
    EXPECT_EQ(p.levelUps, 2);
    EXPECT_EQ(SaveManager::GetLevel(), 3);
    EXPECT_TRUE(SaveManager::GetNewLevelUp());

    // the screen: rows, then the rings fill each segment; the level-up panel plays once
    auto* levels = gom->levelSystem;
    auto* levelUpPanel = levels->levelUpPanel;
    bool panelSeen = false;
    std::vector<std::string> levelTexts;
    for (int i = 0; i < 3000 && !gom->isCoinPhaseEnded; ++i) {
        step();
        panelSeen = panelSeen || levelUpPanel->activeSelf();
        if (levelTexts.empty() || levelTexts.back() != levels->levelText->text)
            levelTexts.push_back(levels->levelText->text);
    }
    ASSERT_TRUE(gom->isCoinPhaseEnded);
    EXPECT_TRUE(panelSeen);
    EXPECT_EQ(levels->levelUpPresentations, 1);
    EXPECT_EQ(levels->presentedLevel, 2);  // the panel announces the first level reached
    EXPECT_EQ(levelTexts, (std::vector<std::string>{"1", "2", "3"}));
    std::vector<FromTo> shown(levels->shownSegments.end() - 4, levels->shownSegments.end());
    EXPECT_EQ(shown[0].from, 900);
    EXPECT_EQ(shown[2].tempLevel, 3);
    // the base ring ends where the last ring stopped
    EXPECT_NEAR(levels->bindCircleForImage->baseXPCircle->fillAmount, rest / 4500.0f, 0.01f);
    EXPECT_EQ(gom->totalCoinCounter->text()->text, std::to_string(p.earnings.totalEarnedCoins));
}

}  // namespace
