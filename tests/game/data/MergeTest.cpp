/*
 * Checks how stored player records are brought in line with a changed game design. Most tests play
 * one run, change the design or damage a record, then start again under version 1.1, where the
 * differing version sets off the merge; the others call the world merge or the developer merge
 * directly. Records are matched to the design by position, so new entries go at the end and
 * existing values stay at their index. Owned and unclicked lists must keep the same length,
 * because index i means the same item in both.
 */
#include "PlayerDataFixture.h"

using namespace game;
using engine::Prefs;
using testdata::makeCar;
using testdata::makeWorld;

namespace {

class MergeTest : public testdata::PlayerDataTest {
  protected:
    // A player of version 1.0 who bought and fitted something, then the update to 1.1.
    void playThenUpdate(const std::function<void()>& changeDesign) {
        // The caller sets version 1.0 and calls useDir() first; this start then creates the
        // records that the later merge works on.
        start();
        SaveManager::SaveTuneTypeUnlockJson(1, tuneTypeEnum::Wheel, 1);
        // Read after the unlock above, because the whole record is written back below. A copy
        // taken earlier would still hold {1, 0} for the wheels and undo the purchase.
        auto cars = SaveManager::GetCarJsonData();
        cars.cars[1].selectedItemsDict[tuneTypeEnum::Wheel] = 1;
        SaveManager::SaveCarJsonData(cars);
        auto unclicked = SaveManager::GetUnclickedTuneItems();
        unclicked.carListForUnclickedItems[1].GetTuneTypeDict(tuneTypeEnum::Wheel)[1] = 0;  // tapped
        unclicked.carListForUnclickedItems[1].isCarSeen = 1;
        SaveManager::SaveUnclickedTuneItems(unclicked);
        auto w = SaveManager::GetWorldJsonData();
        // A recognisable result at an inner position, used after the update to show that the merge
        // keeps scores in place.
        w.wrlds[0].trcks[1].gmtyps[4] = {3, 4210};
        SaveManager::SaveWorldJsonData(w);
        SaveManager::SaveAll();
        quit();
        // The design changes between the two runs, so the second start is the first to see it, and
        // the new version makes that start merge.
        changeDesign();
        version = "1.1";
        useDir();
        start();
    }
};

TEST_F(MergeTest, AnUpdateAppendsCarsAndItemsAndKeepsWhatThePlayerHas) {
    // The wheel lists start as {1, 1} owned and {0, 0} unclicked, because the player bought and
    // tapped the second wheel. A locked new wheel adds 0 to the first list and 1 to the second.
    struct Case {
        const char* what;
        std::function<void(MergeTest&)> change;
        std::size_t cars;
        std::vector<int> coupeWheels, coupeUnclickedWheels;
    } cases[] = {
        {"nothing new", [](MergeTest&) {}, 2, {1, 1}, {0, 0}},
        {"a wheel for the second car",
         [](MergeTest& t) {
             t.cars[1].catalogue(tuneTypeEnum::Wheel).push_back({500, 0, 3, {}});
         },
         2,
         {1, 1, 0},
         {0, 0, 1}},
        {"a free wheel for the second car",
         [](MergeTest& t) {
             // A free wheel is owned at once but still gets an unclicked mark, unlike the free
             // items a new player starts with, which have none.
             t.cars[1].catalogue(tuneTypeEnum::Wheel).push_back({0, 1, 1, {}});
         },
         2,
         {1, 1, 1},
         {0, 0, 1}},
        {"a car at the end",
         [](MergeTest& t) {
             t.cars.push_back(makeCar("GT", 0, {3, 1, 1, 1, 1, 1, 1, 1, 1}));
         },
         3,
         {1, 1},
         {0, 0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case changed the car list, so it is built afresh before the 1.0 run.
        cars = {makeCar("Hatch", 1), makeCar("Coupe", 0)};
        version = "1.0";
        useDir();
        playThenUpdate([&] { c.change(*this); });
        auto records = SaveManager::GetCarJsonData();
        auto unclicked = SaveManager::GetUnclickedTuneItems();
        ASSERT_EQ(records.cars.size(), c.cars);
        // Both sizes are asserted before the indexing below, which would otherwise read past the
        // end if a car was not added.
        ASSERT_EQ(unclicked.carListForUnclickedItems.size(), c.cars);
        EXPECT_EQ(records.cars[1].GetTuneTypeDict(tuneTypeEnum::Wheel), c.coupeWheels);
        EXPECT_EQ(unclicked.carListForUnclickedItems[1].GetTuneTypeDict(tuneTypeEnum::Wheel),
                  c.coupeUnclickedWheels);
        EXPECT_EQ(records.cars[1].selectedItemsDict.at(tuneTypeEnum::Wheel), 1);
        EXPECT_EQ(unclicked.carListForUnclickedItems[1].isCarSeen, 1);
        // The first car was neither played with nor changed in the design, so its record must
        // equal one built directly from the design.
        EXPECT_EQ(CarsAllData{{records.cars[0]}}.toJson(),
                  CarsAllData{{CarJsonManager().GetCarData(cars[0])}}.toJson());
        if (c.cars == 3) {
            EXPECT_EQ(records.cars[2].name, "GT");
            EXPECT_EQ(records.cars[2].GetTuneTypeDict(tuneTypeEnum::Engine), (std::vector<int>{1, 0, 0}));
            EXPECT_EQ(unclicked.carListForUnclickedItems[2].GetTuneTypeDict(tuneTypeEnum::Engine),
                      (std::vector<int>{0, 1, 1}));
            EXPECT_TRUE(logged("Update sonrası eklenen araba: GT"));
        }
        // The car changes must leave the world records alone.
        EXPECT_EQ(SaveManager::GetWorldJsonData().wrlds[0].trcks[1].gmtyps[4], GameTypeClassForJson(3, 4210));
        EXPECT_EQ(GameData::fromJson(stored()).Version(), "1.1");
        quit(true);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
    }
}

TEST_F(MergeTest, AMissingOrUnreadableUnclickedRecordIsRebuiltFromTheCarsAsShipped) {
    for (const char* damaged : {"", "{\"carListForUnclickedItems\":[{\"isCarSeen\":\"x\"}]}"}) {
        SCOPED_TRACE(damaged);
        version = "1.0";
        useDir();
        start();
        // Written past SaveManager straight into the preferences, then flushed so that the next
        // start reads exactly this text.
        Prefs::encrypted().setString("unclickedItems", damaged);
        Prefs::flushAll();
        quit();
        cars[1].catalogue(tuneTypeEnum::Wheel).push_back({500, 0, 3, {}});
        version = "1.1";
        useDir();
        start();
        // Parsed from the stored text, which shows that the rebuilt record was also written and
        // not just held in memory.
        auto unclicked = AllCarsUnclickedTuneItemData::fromJson(stored("unclickedItems"));
        ASSERT_EQ(unclicked.carListForUnclickedItems.size(), 2u);
        // as shipped, and the new wheel not counted twice
        EXPECT_EQ(unclicked.carListForUnclickedItems[1].GetTuneTypeDict(tuneTypeEnum::Wheel),
                  (std::vector<int>{0, 1, 1}));
        EXPECT_EQ(SaveManager::GetCarJsonData().cars[1].GetTuneTypeDict(tuneTypeEnum::Wheel),
                  (std::vector<int>{1, 0, 0}));
        if (*damaged) {
            // The text that could not be read is kept unchanged under a numbered key before the
            // rebuilt record takes its place.
            EXPECT_EQ(stored("unclickedItems.unreadable.1"), damaged);
        }
        quit(true);
        cars = {makeCar("Hatch", 1), makeCar("Coupe", 0)};
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
    }
}

// An unclicked list shorter than the owned list (an older or cut record) is padded first, so a
// new item's mark lands at the new item's place: the items the player had get no mark.
TEST_F(MergeTest, AShortUnclickedListIsPaddedBeforeNewItemsAreMarked) {
    version = "1.0";
    useDir();
    start();
    auto unclicked = SaveManager::GetUnclickedTuneItems();
    auto& wheels = unclicked.carListForUnclickedItems[1].GetTuneTypeDict(tuneTypeEnum::Wheel);
    ASSERT_EQ(wheels.size(), 2u);
    // Cuts {0, 1} to {0} while the owned list keeps two wheels. Padding gives {0, 0}, and the new
    // third wheel then makes it {0, 0, 1}. Without padding the new mark would land at index 1, on
    // a wheel the player already had in the list.
    wheels.resize(1);
    SaveManager::SaveUnclickedTuneItems(unclicked);
    SaveManager::SaveAll();
    quit();
    cars[1].catalogue(tuneTypeEnum::Wheel).push_back({500, 0, 3, {}});
    version = "1.1";
    useDir();
    start();
    EXPECT_EQ(SaveManager::GetCarJsonData().cars[1].GetTuneTypeDict(tuneTypeEnum::Wheel),
              (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(
        SaveManager::GetUnclickedTuneItems().carListForUnclickedItems[1].GetTuneTypeDict(tuneTypeEnum::Wheel),
        (std::vector<int>{0, 0, 1}));
}

TEST_F(MergeTest, WorldRecordsFollowTheDesignTreeByPosition) {
    objects();
    // Builds records from nested lists of worlds, tracks and scores. A score other than 0 also
    // gets 1 star, so the comparisons show that stars move together with their score.
    auto rec = [](std::vector<std::vector<std::vector<int>>> scores) {
        AllWorldsClassForJson a;
        for (auto& w : scores) {
            WorldClassForJson wr;
            for (auto& t : w) {
                TrackClassForJson tr;
                for (int s : t) tr.gmtyps.emplace_back(s ? 1 : 0, s);
                wr.trcks.push_back(tr);
            }
            a.wrlds.push_back(wr);
        }
        return a;
    };
    const auto stored1 = rec({{{10, 20}, {30}}});
    // The design sets the shape and stored values fill it by index. With tracks of {1, 2, 1} game
    // types and stored {10, 20} and {30}, the first track keeps 10 and loses 20, the second
    // becomes {30, 0} and the third {0}. A track inserted in front therefore takes over the scores
    // of the one that stood there, which is why new tracks belong at the end.
    struct Case {
        const char* what;
        std::vector<World> design;
        AllWorldsClassForJson current;
        AllWorldsClassForJson expected;
    } cases[] = {
        {"same shape", {makeWorld("A", 0, {2, 1})}, stored1, stored1},
        {"a world appended",
         {makeWorld("A", 0, {2, 1}), makeWorld("B", 5, {1})},
         stored1,
         rec({{{10, 20}, {30}}, {{0}}})},
        {"a game type appended", {makeWorld("A", 0, {3, 1})}, stored1, rec({{{10, 20, 0}, {30}}})},
        {"a track inserted before the others",
         {makeWorld("A", 0, {1, 2, 1})},
         stored1,
         rec({{{10}, {30, 0}, {0}}})},
        {"a world with no tracks",
         {makeWorld("A", 0, {2, 1}), makeWorld("Empty", 0, {})},
         stored1,
         rec({{{10, 20}, {30}}, {}})},
        {"stored entries beyond the design are cut",
         {makeWorld("A", 0, {1})},
         rec({{{10, 20}, {30}}, {{40}}}),
         rec({{{10}}})},
        {"a new player", {makeWorld("A", 0, {2})}, {}, rec({{{0, 0}}})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The design and the current records are both passed in, so this manager needs no game
        // object. GetNewUserWorldJson below is called on the scene's manager instead and follows
        // the WorldContainer changed there.
        WorldJsonManager m;
        EXPECT_EQ(m.WorldListToAllWorldsClassForJsonBuffer(c.design, c.current).toJson(),
                  c.expected.toJson());
    }
    auto& wc = *engine::GameObject::find("WorldContainer")->getComponent<WorldContainer>();
    wc.worldContainer = {makeWorld("A", 0, {1})};
    EXPECT_EQ(
        engine::GameObject::find("WorldContainer")->getComponent<WorldJsonManager>()->GetNewUserWorldJson(),
        R"({"wrlds":[{"trcks":[{"gmtyps":[{"st":0,"sc":0}]}]}]})");
}

TEST_F(MergeTest, UnseenMapsGetOneEntryPerNewWorldByTheStarsRule) {
    objects();
    WorldJsonManager m;
    // With 12 earned stars, B at 12 counts as open and gets 1, while C at 13 gets 0. A already has
    // an entry, so its 2 stays as it is.
    SaveManager::SaveEarnedStars(12);
    SaveManager::SaveUnseenMapJsonData({{{"A", 2}}});
    // Called for its effect on the unseen-maps record; the returned world records are not used.
    m.WorldListToAllWorldsClassForJsonBuffer(
        {makeWorld("A", 0, {1}), makeWorld("B", 12, {1}), makeWorld("C", 13, {1})}, {});
    EXPECT_EQ(
        SaveManager::GetUnseenMapJsonData().toJson(),
        R"({"mapList":[{"name":"A","isMapSeen":2},{"name":"B","isMapSeen":1},{"name":"C","isMapSeen":0}]})");
    // more entries than worlds: left as they are
    m.WorldListToAllWorldsClassForJsonBuffer({makeWorld("A", 0, {1})}, {});
    EXPECT_EQ(SaveManager::GetUnseenMapJsonData().mapList.size(), 3u);
    // an unreadable record is kept aside and counts as empty
    Prefs::plain().setString("UnseenMaps", "{oops");
    EXPECT_TRUE(SaveManager::GetUnseenMapJsonData().mapList.empty());
    EXPECT_EQ(stored("UnseenMaps.unreadable.1"), "{oops");
}

TEST_F(MergeTest, TheDeveloperMergeAppliesWithoutAVersionChange) {
    start();
    cars[0].catalogue(tuneTypeEnum::Color).push_back({100, 0, 1, {}});
    // The game is already running, so the changed list is handed to the live catalogue; the merge
    // below then finds the third colour there.
    engine::GameObject::find("VehicleList")->getComponent<CarJsonManager>()->catalog.cars = cars;
    auto& wc = *engine::GameObject::find("WorldContainer")->getComponent<WorldContainer>();
    wc.worldContainer.push_back(makeWorld("New", 0, {2}));
    engine::GameObject::find("WorldContainer")->getComponent<LocalVersionChangeTest>()->AddNewItems();
    EXPECT_EQ(SaveManager::GetCarJsonData().cars[0].GetTuneTypeDict(tuneTypeEnum::Color),
              (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(SaveManager::GetWorldJsonData().wrlds.size(), 2u);
    EXPECT_EQ(
        SaveManager::GetUnclickedTuneItems().carListForUnclickedItems[0].GetTuneTypeDict(tuneTypeEnum::Color),
        (std::vector<int>{0, 1, 1}));
    // The developer merge adds the new items but leaves the stored version at 1.0.
    EXPECT_EQ(GameData::fromJson(stored()).Version(), "1.0");
}

}  // namespace
