/*
 * Takes a player's profile through whole runs of the game: start() loads or creates it,
 * SaveManager and GameProgress change it, stored() shows the JSON that was written, and quit()
 * ends the run. A later start in the same directory then shows what survived. The tests cover the
 * first profile, the version check at start-up, star totals with the Challenging unlock, play time
 * across runs, and the developer panel. Because quit(true) drops unflushed data, the place of each
 * flush decides what the next run sees.
 */
#include "PlayerDataFixture.h"

using namespace game;
using engine::Prefs;

namespace {

class GameProgressTest : public testdata::PlayerDataTest {};

// start() alone has to store the profile: nothing is saved by hand before stored() is read.
TEST_F(GameProgressTest, ANewPlayerIsWrittenAtOnceWithTheShippedRecordsAndStarTotals) {
    worlds = {testdata::makeWorld("Race Park", 0, {9, 9}), testdata::makeWorld("Lake", 30, {3})};
    auto& gp = start();
    EXPECT_TRUE(gp.deviceHasUserInfo());
    auto saved = GameData::fromJson(stored());
    EXPECT_EQ(saved.PilotLevel(), 1);
    EXPECT_EQ(saved.XP(), 1);
    EXPECT_EQ(saved.TotalCoin(), 0);
    EXPECT_EQ(saved.Version(), "1.0");
    EXPECT_TRUE(saved.Dirty());  // XP went from 0 to 1
    auto cars = CarsAllData::fromJson(*saved.CarJson());
    ASSERT_EQ(cars.cars.size(), 2u);
    EXPECT_EQ(cars.cars[0].carUnlockValue, 1);
    EXPECT_EQ(cars.cars[1].carUnlockValue, 0);
    for (auto& [type, index] : cars.cars[1].selectedItemsDict) EXPECT_EQ(index, 0);
    // For a new player the unclicked list mirrors the owned list: the first wheel is owned and
    // unmarked, the second is locked and marked, so {1, 0} here goes with {0, 1} below.
    EXPECT_EQ(cars.cars[1].GetTuneTypeDict(tuneTypeEnum::Wheel), (std::vector<int>{1, 0}));
    auto unclicked = SaveManager::GetUnclickedTuneItems();
    EXPECT_EQ(unclicked.carListForUnclickedItems[1].isCarSeen, 0);
    EXPECT_EQ(unclicked.carListForUnclickedItems[1].GetTuneTypeDict(tuneTypeEnum::Wheel),
              (std::vector<int>{0, 1}));
    EXPECT_EQ(
        AllWorldsClassForJson::fromJson(*saved.WorldJson()).toJson(),
        R"({"wrlds":[{"trcks":[{"gmtyps":[{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0},)"
        R"({"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0}]},{"gmtyps":[{"st":0,"sc":0},{"st":0,"sc":0},)"
        R"({"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0}]}]},)"
        R"({"trcks":[{"gmtyps":[{"st":0,"sc":0},{"st":0,"sc":0},{"st":0,"sc":0}]}]}]})");
    // one unseen-maps entry per world: open at 0 stars is 1, the others 0
    EXPECT_EQ(SaveManager::GetUnseenMapJsonData().toJson(),
              R"({"mapList":[{"name":"Race Park","isMapSeen":1},{"name":"Lake","isMapSeen":0}]})");
    // 21 game types, 7 of them Challenging
    EXPECT_EQ(SaveManager::GetEarnedStars(), 0);
    // The 14 game types that are not Challenging give 14 * 3 = 42 stars; all 21 give 63.
    EXPECT_EQ(SaveManager::GetTotalStars(), 42);
    EXPECT_EQ(SaveManager::GetTotalStarsWithChallenging(), 63);
    EXPECT_EQ(countLog(engine::LogLevel::Info, "New user created"), 1);
}

TEST_F(GameProgressTest, StartUpMergesOnlyWhenTheVersionTextDiffers) {
    struct Case {
        const char* stored;  // nullptr: no "Version" member
        const char* app;
        bool merges;
        const char* after;
    } cases[] = {
        {"1.1", "1.1", false, "1.1"}, {"", "1.1", false, ""},        {nullptr, "1.1", false, nullptr},
        {"1.2", "1.1", true, "1.1"},  {"1.1", "1.10", true, "1.10"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        {
            // The first run creates a profile, rewrites its version and stores it. The flush must
            // come before quit(true), otherwise the second run would not find the rewritten
            // version.
            version = c.app;
            useDir();
            objects().LoadFromDisk();
            auto d = GameData::fromJson(stored());
            d.setVersion(c.stored ? std::optional<std::string>(c.stored) : std::nullopt);
            Prefs::encrypted().setString(GameProgress::kKey, d.toJson());
            Prefs::flushAll();
            quit(true);
        }
        // Taken between the two runs, so any difference found later was made by the second start.
        const std::string before = stored();
        logLines.clear();
        auto& gp = objects();
        gp.LoadFromDisk();
        EXPECT_EQ(logged("Version değişimi var"), c.merges);
        EXPECT_EQ(stored() != before, c.merges);
        if (c.after)
            EXPECT_EQ(gp.Data().Version(), c.after);
        else
            EXPECT_FALSE(gp.Data().Version());
        quit(true);
        // With the directory emptied, the next case begins as a new player again.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
    }
}

TEST_F(GameProgressTest, StarTotalsAndTheChallengingUnlock) {
    int achievements = 0;
    auto& gp = start();
    GameProgress::allStarsAchievement() = [&] { ++achievements; };
    auto records = SaveManager::GetWorldJsonData();
    // Challenging stars count against the total without Challenging
    SaveManager::SaveChallengingUnlockState(0);
    // Every third game type is Challenging; those get 3 stars and the others 2.
    for (auto& t : records.wrlds[0].trcks)
        for (std::size_t k = 0; k < t.gmtyps.size(); ++k) t.gmtyps[k].st = k % 3 == 2 ? 3 : 2;
    gp.CalculateStarInfo(records);  // earned 12*2 + 6*3 = 42 of 36 without Challenging
    EXPECT_EQ(gp.AllEarnedStars(), 42);
    EXPECT_EQ(gp.AllStarsCount(), 36);
    EXPECT_EQ(gp.AllStarsWithChallengingCount(), 54);
    EXPECT_EQ(achievements, 1);
    EXPECT_EQ(SaveManager::GetChallengingUnlockState(), 1);
    gp.CalculateStarInfo(records);  // already unlocked: nothing reported again
    EXPECT_EQ(achievements, 1);

    // the results path unlocks without reporting, and leaves the available totals alone
    SaveManager::SaveChallengingUnlockState(0);
    // The results path compares the 42 earned stars with the saved total, not with the 36 that the
    // records would give: a total of 40 unlocks, while 43 further down does not.
    SaveManager::SaveTotalStars(40);
    gp.CalculateStarInfoFromGameOver(records);
    EXPECT_EQ(SaveManager::GetChallengingUnlockState(), 1);
    EXPECT_EQ(SaveManager::GetEarnedStars(), 42);
    EXPECT_EQ(SaveManager::GetTotalStars(), 40);
    EXPECT_EQ(achievements, 1);
    SaveManager::SaveChallengingUnlockState(0);
    SaveManager::SaveTotalStars(43);
    gp.CalculateStarInfoFromGameOver(records);
    EXPECT_EQ(SaveManager::GetChallengingUnlockState(), 0);

    // no game types at all: 0 >= 0 unlocks at the first calculation
    SaveManager::SaveChallengingUnlockState(0);
    gp.CalculateStarInfo(AllWorldsClassForJson{});
    EXPECT_EQ(gp.AllStarsCount(), 0);
    EXPECT_EQ(achievements, 2);
}

TEST_F(GameProgressTest, PlayTimeCarriesAcrossSavesAndStarts) {
    auto& gp = start();
    run(10.0f);
    // Saving adds the elapsed time to the total and moves the mark to the present, so the stored
    // time since the mark is about 0. Without that move the same 10 seconds would count twice
    // after the next start.
    gp.SaveToDisk();
    EXPECT_NEAR(GameData::fromJson(stored()).TotalPlayingTime().totalSeconds(), 10.0, 0.05);
    EXPECT_NEAR(GameData::fromJson(stored()).TotalTimeSpentInGameSinceLastSaveLoad().totalSeconds(), 0.0,
                0.05);
    Prefs::flushAll();
    quit();
    auto& again = start();
    // Only the front of the text is checked, because the seconds need not be exact.
    EXPECT_TRUE(logged("gp.TotalPlayingTime=00:00:"));
    EXPECT_NEAR(again.Data().LastTotalPlayingTimeSinceLastSaveLoad().totalSeconds(), 10.0, 0.05);
    run(5.0f);
    EXPECT_NEAR(again.Data().computeTotalPlayingTime().totalSeconds(), 15.0, 0.05);
    EXPECT_NEAR(again.Data().TotalTimeSpentInGameSinceLastSaveLoad().totalSeconds(), 5.0, 0.05);
}

TEST_F(GameProgressTest, TheLastFlushedProfileIsWhatTheNextStartSees) {
    start();
    SaveManager::SaveCoin(300);
    SaveManager::SaveAll();
    SaveManager::SaveCoin(900);  // saved, never flushed
    // This run ends without a flush, so 900 is lost and the 300 that SaveAll put on disk comes
    // back.
    quit(true);
    start();
    EXPECT_EQ(SaveManager::GetTotalCoin(), 300);
    SaveManager::SaveCoin(450);
    quit();  // a clean exit flushes
    start();
    EXPECT_EQ(SaveManager::GetTotalCoin(), 450);
}

}  // namespace

#include "game/core/DebugModeControl.h"
#include "game/data/_helperXP.h"

namespace {

TEST_F(GameProgressTest, TheProfileFeedsThePilotLevelAndTheDeveloperPanel) {
    auto& gp = start();
    SaveManager::SaveLevel(3);
    SaveManager::SaveXP(250);
    EXPECT_EQ(DebugModeControl::GetPilotLevel(), 3);

    engine::ui::Text *xp = nullptr, *user = nullptr, *total = nullptr, *since = nullptr;
    auto* panel = engine::GameObject::create("Panel");
    xp = engine::GameObject::create("xp", &panel->transform())->addComponent<engine::ui::Text>();
    user = engine::GameObject::create("user", &panel->transform())->addComponent<engine::ui::Text>();
    total = engine::GameObject::create("total", &panel->transform())->addComponent<engine::ui::Text>();
    since = engine::GameObject::create("since", &panel->transform())->addComponent<engine::ui::Text>();
    auto* helper = panel->addComponent<_helperXP>();
    // The text fields are attached before the first run(), since the panel fills them while frames
    // pass.
    helper->xpText = xp;
    helper->userNameText = user;
    helper->playTimeText = total;
    helper->timeTimeText = since;
    _helperXP::signedInUserName() = [] { return std::string("pilot"); };
    gp.SaveToDisk();
    // 61.5 seconds lies well inside the second shown as 00:01:01, so small clock differences do
    // not change the text. The cuts at 25 and 48 characters drop the fraction.
    run(61.5f);
    EXPECT_EQ(xp->text, "XP: 250");
    EXPECT_EQ(user->text, "UserName: pilot");
    EXPECT_EQ(total->text.substr(0, 25), "Total Play Time: 00:01:01");
    EXPECT_EQ(since->text.substr(0, 48), "TotalTimeSpentInGameSinceLastSaveLoad:\n 00:01:01");
}

}  // namespace
