/*
 * Loads the shipped garage and world files, then parses small JSON texts written in the tests, and
 * checks the values, their order and the errors that come out. Shipped content is read from
 * GATERUSH_CONTENT_DIR; the hand-written texts go straight to the parsers, so no temporary files
 * are needed. One test also puts a parsed list in a scene and reads back indexes that the JSON
 * does not hold. Bad input has to end in a DesignDataError that names the file and, where one is
 * to blame, the path of the field.
 */
#include "game/core/DesignData.h"
#include "game/data/CarCatalog.h"
#include "game/data/WorldContainer.h"
#include "tests/support/EngineFixture.h"

using namespace game;

namespace {

class DesignDataTest : public testsupport::EngineTest {};

TEST_F(DesignDataTest, TheShippedGarageAndWorldsLoad) {
    auto catalog = CarCatalog::load(GATERUSH_CONTENT_DIR);
    // Stops here if the list is short, because the checks below index the first cars directly.
    ASSERT_GE(catalog.cars.size(), 10u);
    // the first three keep their places: stored car records are matched by position
    const char* names[] = {"Hatch", "Coupe", "GT"};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(catalog.cars[i].name, names[i]);
    for (auto& car : catalog.cars)
        for (auto& items : car.catalogues) {
            // Comes before the access to item 0, which would be out of range in an empty
            // catalogue.
            ASSERT_FALSE(items.empty());
            EXPECT_EQ(items[0].unlocked, 1) << car.name;  // item 0 is fitted on a new car and must be owned
        }
    EXPECT_EQ(catalog.cars[0].isCarFree, 1);
    EXPECT_EQ(catalog.cars[1].isCarFree, 0);

    auto worlds = WorldContainer::LoadDesign(GATERUSH_CONTENT_DIR);
    ASSERT_EQ(worlds.size(), 5u);
    // The first world must cost no stars, or a new player would have nowhere to earn any.
    EXPECT_EQ(worlds[0].StarsToUnlock(), 0);
    // the tracks in world order are the leaderboards in their order
    int board = 0;
    // The counter runs on across worlds without a reset, so adding, removing or moving a track
    // shifts all later ones against their leaderboards. It ends at 13, one past the last value,
    // 12.
    for (auto& w : worlds)
        for (auto& t : w.trackContainer) {
            EXPECT_EQ(static_cast<int>(t.leaderboardName), board++);
            // The leaderboard's name and the scene's name must be the same text, so renaming one
            // means renaming the other.
            EXPECT_EQ(leaderboardName(t.leaderboardName), t.sceneNameToLoad);
            ASSERT_EQ(t.gameTypeContainer.size(), 9u);
            // The nine entries are three game types with three difficulties each, the difficulty
            // changing fastest. Entry 7 has 7 / 3 = 2, which is AIRace, and difficulty 7 % 3 = 1.
            for (std::size_t k = 0; k < 9; ++k) {
                EXPECT_EQ(t.gameTypeContainer[k].gameType, static_cast<GameTypes>(k / 3));
                EXPECT_EQ(t.gameTypeContainer[k].difficulty, static_cast<Difficulty>(k % 3));
            }
        }
    EXPECT_EQ(board, 13);
}

TEST_F(DesignDataTest, TheContainerIndexesItsTree) {
    // Declared outside the callback so that the object can still be reached once the scene has
    // loaded.
    engine::GameObject* g = nullptr;
    loadScene("Menu", [&](engine::Scene&) {
        g = engine::GameObject::create("WorldContainer");
        auto* wc = g->addComponent<WorldContainer>();
        // The JSON gives no index fields, so the indexes checked below must come from positions.
        // World, track and game type are each read at the second place, because an index of 1
        // cannot be mistaken for one left at 0.
        wc->worldContainer = WorldContainer::ParseDesign(R"({"worlds":[
            {"worldName":"A","starsToUnlock":0,"aiLevelCap":5,"tracks":[]},
            {"worldName":"B","starsToUnlock":9,"aiLevelCap":12,"tracks":[
              {"trackName":"t0","sceneNameToLoad":"S0","lengthKm":1,"leaderboardName":"Canal_1","gameTypes":[]},
              {"trackName":"t1","sceneNameToLoad":"S1","lengthKm":2.5,"leaderboardName":"Canal_2","gameTypes":[
                {"gameType":"SpeedTrap","difficulty":"Hard"},{"gameType":"AIRace","difficulty":"Challenging"}]}]}]})");
    });
    auto& w = g->getComponent<WorldContainer>()->worldContainer;
    EXPECT_EQ(w[1].worldIndex, 1);
    EXPECT_EQ(w[1].trackContainer[1].trackIndex, 1);
    const GameType& gt = w[1].trackContainer[1].gameTypeContainer[1];
    EXPECT_EQ(gt.worldIndex, 1);
    EXPECT_EQ(gt.trackIndex, 1);
    EXPECT_EQ(gt.gameTypeIndex, 1);
    // The cap is written on the world but read through the game type. World A has 5 and world B
    // has 12, so a link to the wrong world would show.
    EXPECT_EQ(gt.AILevelCap(), 12);
}

TEST_F(DesignDataTest, ABadFileNamesTheFileAndTheField) {
    // CATS marks where carsWith puts the catalogues, which keeps each bad text short.
    const std::string car =
        R"({"name":"Hatch","isCarFree":1,"coinsToUnlock":0,"unlockAtLevel":1,"catalogues":{CATS}})";
    std::string cats;
    for (const char* t :
         {"Engine", "Transmision", "Brake", "Color", "Wheel", "Decal", "Nitro", "FrontDecal", "Control"})
        cats += std::string(cats.empty() ? "" : ",") + "\"" + t + "\":[{\"price\":0,\"unlocked\":1}]";
    // Takes the text by value because it edits it. The text must contain CATS, or replace throws
    // out_of_range; only the first one is filled in.
    auto carsWith = [&](std::string c) {
        c.replace(c.find("CATS"), 4, cats);
        return "{\"cars\":[" + c + "]}";
    };
    // The unchanged text has to parse first. Otherwise the bad rows could fail for a reason they
    // all share and not for the one field each of them changes.
    ASSERT_EQ(CarCatalog::parse(carsWith(car)).cars.size(), 1u);
    struct Case {
        std::string text, message;
    } carCases[] = {
        {"{\"cars\":[", "garage/cars.json: not valid JSON"},
        {"{}", "garage/cars.json: cars: missing"},
        {R"({"cars":[]})", "garage/cars.json: cars: the garage needs at least one car"},
        {carsWith(R"({"isCarFree":1,"coinsToUnlock":0,"unlockAtLevel":1,"catalogues":{CATS}})"),
         "garage/cars.json: cars[0].name: missing"},
        {carsWith(R"({"name":"H","isCarFree":2,"coinsToUnlock":0,"unlockAtLevel":1,"catalogues":{CATS}})"),
         "garage/cars.json: cars[0].isCarFree: expected a number from 0 to 1"},
        {carsWith(R"({"name":"H","isCarFree":1,"coinsToUnlock":-5,"unlockAtLevel":1,"catalogues":{CATS}})"),
         "garage/cars.json: cars[0].coinsToUnlock: expected a number from 0 to 2147483647"},
        {carsWith(
             R"({"name":"H","isCarFree":1,"coinsToUnlock":0,"unlockAtLevel":1,"catalogues":{"Turbo":[],CATS}})"),
         "garage/cars.json: cars[0].catalogues.Turbo: not a tune type"},
        {carsWith(
             R"({"name":"H","isCarFree":1,"coinsToUnlock":0,"unlockAtLevel":1,"bonus":{"gold":1,"xp":1},"catalogues":{CATS}})"),
         "garage/cars.json: cars[0].bonus: only one of gold and xp may be above 0"},
    };
    for (auto& c : carCases) {
        try {
            CarCatalog::parse(c.text);
            ADD_FAILURE() << c.message;
        } catch (const design::DesignDataError& e) {
            // Only the beginning is compared, so details that follow the expected text, such as
            // the JSON library's own message, may differ.
            EXPECT_EQ(std::string(e.what()).substr(0, c.message.size()), c.message);
        }
    }
    auto world = [](const std::string& track) {
        return R"({"worlds":[{"worldName":"A","starsToUnlock":0,"aiLevelCap":20,"tracks":[)" + track + "]}]}";
    };
    const std::string goodTrack =
        R"({"trackName":"T","sceneNameToLoad":"S","lengthKm":1,"leaderboardName":"RacePark_1","gameTypes":[]})";
    ASSERT_EQ(WorldContainer::ParseDesign(world(goodTrack)).size(), 1u);
    // The huge numbers fail at different stages. 1e400 does not fit a double and stops the JSON
    // reading itself, while 1e300 does fit and reaches the field checks, where it breaks the range
    // of lengthKm and the whole-number rule of starsToUnlock.
    Case worldCases[] = {
        {R"({"worlds":[{"worldName":"A","starsToUnlock":0,"aiLevelCap":21,"tracks":[]}]})",
         "worlds.json: worlds[0].aiLevelCap: expected a number from 1 to 20"},
        {world(R"({"trackName":"T","lengthKm":1,"leaderboardName":"RacePark_1","gameTypes":[]})"),
         "worlds.json: worlds[0].tracks[0].sceneNameToLoad: missing"},
        {world(
             R"({"trackName":"T","sceneNameToLoad":"S","lengthKm":1,"leaderboardName":"Moon_1","gameTypes":[]})"),
         "worlds.json: worlds[0].tracks[0].leaderboardName: no leaderboard is named \"Moon_1\""},
        {world(
             R"({"trackName":"T","sceneNameToLoad":"S","lengthKm":1,"leaderboardName":"RacePark_1","gameTypes":[{"gameType":"Drift","difficulty":"Hard"}]})"),
         "worlds.json: worlds[0].tracks[0].gameTypes[0].gameType: expected TimeChallange, SpeedTrap or "
         "AIRace, not \"Drift\""},
        {world(
             R"({"trackName":"T","sceneNameToLoad":"S","lengthKm":-1,"leaderboardName":"RacePark_1","gameTypes":[]})"),
         "worlds.json: worlds[0].tracks[0].lengthKm: must not be negative"},
        // a number no double holds is an error of the file, not of the JSON library
        {world(
             R"({"trackName":"T","sceneNameToLoad":"S","lengthKm":1e400,"leaderboardName":"RacePark_1","gameTypes":[]})"),
         "worlds.json: not valid JSON ([json.exception.out_of_range.406] number overflow parsing '1e400')"},
        {world(
             R"({"trackName":"T","sceneNameToLoad":"S","lengthKm":1e300,"leaderboardName":"RacePark_1","gameTypes":[]})"),
         "worlds.json: worlds[0].tracks[0].lengthKm: must lie between -1000000 and 1000000"},
        {R"({"worlds":[{"worldName":"A","starsToUnlock":1e300,"aiLevelCap":20,"tracks":[]}]})",
         "worlds.json: worlds[0].starsToUnlock: must be a whole number"},
    };
    for (auto& c : worldCases) {
        try {
            WorldContainer::ParseDesign(c.text);
            ADD_FAILURE() << c.message;
        } catch (const design::DesignDataError& e) {
            // Here the whole message must match, unlike for the cars, so a change of wording in
            // the world errors has to be made here too.
            EXPECT_EQ(e.what(), c.message);
        }
    }
    try {
        CarCatalog::load("/nonexistent");
        ADD_FAILURE();
    } catch (const design::DesignDataError& e) {
        // A missing file gives the same error type as bad content, with the short name first and
        // the full path in brackets.
        EXPECT_EQ(std::string(e.what()),
                  "garage/cars.json: cannot be opened (/nonexistent/garage/cars.json)");
    }
}

}  // namespace
