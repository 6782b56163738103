/*
 * Checks SaveManager's settings and profile calls against the two stores behind them, one plain
 * and one encrypted. A test starts the game, saves through SaveManager, and reads back through its
 * getters or straight from Prefs. After quit(true) a direct read shows what had been flushed,
 * without a new start writing anything first. Single settings have their own keys, while XP,
 * level, coins and the car records are members of one profile text.
 */
#include "PlayerDataFixture.h"
#include "game/core/Strings.h"

using namespace game;
using engine::Prefs;

namespace {

class SaveManagerTest : public testdata::PlayerDataTest {};

TEST_F(SaveManagerTest, AFreshInstallReadsTheFirstRunValues) {
    start();
    EXPECT_EQ(engine::Application::targetFrameRate(), 40);
    EXPECT_EQ(SaveManager::GetMusicVolume(), -2.0f);
    EXPECT_EQ(SaveManager::GetEffectVolume(), 0.0f);
    EXPECT_EQ(SaveManager::GetCarVolume(), 0.0f);
    EXPECT_EQ(SaveManager::GetShadowSetting(), 1);
    EXPECT_EQ(SaveManager::GetAntiAliasSetting(), 0);
    EXPECT_FALSE(SaveManager::GetSmokeSetting());
    EXPECT_TRUE(SaveManager::GetMinimapSetting());
    EXPECT_TRUE(SaveManager::GetReflectionSetting());
    EXPECT_TRUE(SaveManager::GetSkidmarskSetting());
    EXPECT_EQ(SaveManager::GetCarControlSetting(), 0);
    EXPECT_EQ(SaveManager::GetIsKm(), 0);
    EXPECT_FALSE(SaveManager::GetNewLevelUp());
    EXPECT_FALSE(SaveManager::GetHeadlightSetting());
    // A map without a saved time reads as a very large time and not as 0.
    EXPECT_EQ(SaveManager::GetMapBestTime("RacePark_1"), 10000000000.0f);
    EXPECT_EQ(SaveManager::GetChallengingUnlockState(), 0);
    // written to the device at once
    quit(true);
    EXPECT_EQ(Prefs::plain().getInt("Shadow"), 1);
    // The unit setting's first value is 0, so a read of 0 would not prove that it had been
    // written; the key itself is checked.
    EXPECT_TRUE(Prefs::encrypted().hasKey("KmOrMPH"));
}

TEST_F(SaveManagerTest, ALaterStartRewritesOnlyAMissingMinimapOrReflection) {
    start();
    SaveManager::SaveMusicVolume(-20.0f);
    SaveManager::SaveSmokeSetting(1);
    // One key is removed while the others stay, so the next start is not a first run but has a gap
    // to fill.
    Prefs::plain().deleteKey("Minimap");
    // The music volume is not flushed by its own save call, so without SaveAll() the kill would
    // lose it and the check for -20 would fail.
    SaveManager::SaveAll();
    quit(true);
    start();
    EXPECT_TRUE(SaveManager::GetMinimapSetting());
    EXPECT_EQ(SaveManager::GetMusicVolume(), -20.0f);
    EXPECT_TRUE(SaveManager::GetSmokeSetting());
}

TEST_F(SaveManagerTest, FlagReadsOfTheirExactValues) {
    start();
    SaveManager::SetString("HeadlightEnabled", "True");  // the plain store's key is another key
    // Now both stores hold "True" under this key and the getter still says false: it wants the
    // exact text that SaveHeadlightSetting(true) writes.
    Prefs::encrypted().setString("HeadlightEnabled", "True");
    EXPECT_FALSE(SaveManager::GetHeadlightSetting());
    SaveManager::SaveHeadlightSetting(true);
    EXPECT_TRUE(SaveManager::GetHeadlightSetting());
    SaveManager::SaveSmokeSetting(2);
    EXPECT_FALSE(SaveManager::GetSmokeSetting());  // only 1 is on

    for (auto t : {GameTypes::TimeChallange, GameTypes::SpeedTrap, GameTypes::AIRace})
        EXPECT_FALSE(SaveManager::GetFirstTimeGameTypePlay(t));
    SaveManager::SetFirstTimeGameTypePlay(GameTypes::SpeedTrap);
    // The flag's key is "first" followed by the type's name, in the plain store.
    EXPECT_EQ(SaveManager::GetInt("firstSpeedTrap"), 1);
    EXPECT_TRUE(SaveManager::GetFirstTimeGameTypePlay(GameTypes::SpeedTrap));
    EXPECT_FALSE(SaveManager::GetFirstTimeGameTypePlay(GameTypes::AIRace));
    Prefs::plain().setInt("firstSprint", 1);
    // Type 3 reads as false although a flag of 1 is stored under firstSprint just above.
    EXPECT_FALSE(SaveManager::GetFirstTimeGameTypePlay(static_cast<GameTypes>(3)));

    SaveManager::SetMapName("RacePark_1", "first");
    // The first name given to a map stays; a later one is ignored.
    SaveManager::SetMapName("RacePark_1", "second");
    EXPECT_EQ(SaveManager::GetMapName("RacePark_1"), "first");
}

TEST_F(SaveManagerTest, OperationsMarkedFlushingReachTheDeviceAtOnce) {
    start();
    // The calls below flush the encrypted store, and this value is in the plain one. It is not
    // carried along, so after the kill the first-run value of -2 is read.
    SaveManager::SaveMusicVolume(-5.0f);  // not flushed
    struct Case {
        const char* key;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*save)();
        int expect;
    } cases[] = {
        {"LastPlayedCar", [] { SaveManager::SaveLastPlayedCar(2); }, 2},
        {"LastPlayedWorld", [] { SaveManager::SaveLastPlayedMap(1); }, 1},
        {"OldUser", [] { SaveManager::SetOldUser(1); }, 1},
        {"EUState", [] { SaveManager::SaveUserEUState(EUState::NotEU); }, 2},
        {"ConsentApprovalState", [] { SaveManager::SaveConsentApprovalState(ConsentState::Approved); }, 1},
        {"TermsOfUse", [] { SaveManager::SaveTermOfUseState(1); }, 1},
        {"Iubenda", [] { SaveManager::SaveWrittenOnIubendaServer(1); }, 1},
    };
    for (auto& c : cases) c.save();
    SaveManager::SaveMapBestTime("RacePark_2", 61.5f);
    // This has to stay the last write. A flushing call after it would take the star count to the
    // device too, and the 0 expected below would no longer hold.
    SaveManager::SaveEarnedStars(5);  // not flushed
    quit(true);
    for (auto& c : cases) EXPECT_EQ(Prefs::encrypted().getInt(c.key), c.expect) << c.key;
    // The key is the map name followed by "BestScore".
    EXPECT_EQ(Prefs::encrypted().getFloat("RacePark_2BestScore"), 61.5f);
    EXPECT_EQ(Prefs::plain().getFloat("MusicVolume"), -2.0f);
    EXPECT_EQ(Prefs::encrypted().getInt("EarnedStars"), 0);
}

TEST_F(SaveManagerTest, TheUnitSettingFeedsTheTrackLengthText) {
    start();
    EXPECT_EQ(Strings::TrackLength(3.5f), "3.50 km");
    // A value of 1 selects miles and 0 kilometres, whatever the name suggests: 3.5 km * 0.6214 is
    // about 2.17 miles.
    SaveManager::SaveIsKm(1);
    EXPECT_EQ(Strings::TrackLength(3.5f), "2.17 mi");
}

TEST_F(SaveManagerTest, ProfileOperationsSaveTheWholeProfile) {
    auto& gp = start();
    SaveManager::SaveXP(500);
    SaveManager::SaveLevel(3);
    SaveManager::AddCoins(1200);
    // A negative amount takes coins away: 1200 - 200 leaves the 1000 checked below.
    SaveManager::AddCoins(-200);
    SaveManager::SaveTuneTypeUnlockJson(0, tuneTypeEnum::Engine, 1);
    SaveManager::SaveCarLockValueJson(1);
    auto saved = GameData::fromJson(stored());
    EXPECT_EQ(saved.XP(), 500);
    EXPECT_EQ(saved.PilotLevel(), 3);
    EXPECT_EQ(saved.TotalCoin(), 1000);
    // The car records are a JSON text inside the profile's JSON, so they are parsed in a second
    // step.
    auto records = CarsAllData::fromJson(*saved.CarJson());
    EXPECT_EQ(records.cars[0].GetTuneTypeDict(tuneTypeEnum::Engine), (std::vector<int>{1, 1}));
    EXPECT_EQ(records.cars[1].carUnlockValue, 1);
    EXPECT_TRUE(gp.Data().Dirty());

    // a reader's copy changes nothing until it is saved
    auto copy = SaveManager::GetCarJsonData();
    copy.cars[0].carUnlockValue = 0;
    EXPECT_EQ(SaveManager::GetCarJsonData().cars[0].carUnlockValue, 1);

    // out of range and text that is not records: refused, reported, nothing saved
    const std::string before = stored();
    SaveManager::SaveCarLockValueJson(7);
    SaveManager::SaveTuneTypeUnlockJson(0, tuneTypeEnum::Wheel, 9);
    SaveManager::SaveCarJsonData(std::string("{not json"));
    SaveManager::SaveWorldJsonData(std::string(R"({"wrlds":7})"));
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(logged("SaveCarLockValueJson: no car record 7"));
    EXPECT_TRUE(logged("SaveWorldJsonData: not world records, nothing saved: wrlds is not a list"));

    // the balance does not wrap around
    SaveManager::SaveCoin(2147483000);
    SaveManager::AddCoins(5000);
    EXPECT_EQ(SaveManager::GetTotalCoin(), 2147483647);
}

}  // namespace
