#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/core/Enums.h"
#include "game/data/CarRecords.h"
#include "game/data/WorldRecords.h"

namespace game {

// The one place that knows the preference keys. Every operation is static; the component only
// writes the first-run values when it is created.
class SaveManager : public engine::Component {
  public:
    static SaveManager* Instance();
    void awake() override;
    void onDestroy() override;

    // Settings (plain store)
    static void SaveMusicVolume(float value);
    static float GetMusicVolume();
    static void SaveEffectVolume(float value);
    static float GetEffectVolume();
    static void SaveCarVolume(float value);
    static float GetCarVolume();
    static void SaveShadowSetting(int value);
    static int GetShadowSetting();
    static void SaveAntiAliasSetting(int value);
    static int GetAntiAliasSetting();
    static void SaveSmokeSetting(int value);
    static bool GetSmokeSetting();
    static void SaveMinimapSetting(int value);
    static bool GetMinimapSetting();
    static void SaveReflectionSetting(int value);
    static bool GetReflectionSetting();
    static void SaveSkidmarskSetting(int value);
    static bool GetSkidmarskSetting();
    static void SaveCarControlSetting(int value);
    static int GetCarControlSetting();
    static void SetNewLevelUp(int value);
    static bool GetNewLevelUp();
    static void SetFirstTimeGameTypePlay(GameTypes gametype);
    static bool GetFirstTimeGameTypePlay(GameTypes gametype);
    static void SaveUnseenMapJsonData(const AllUnseenMapsData& mapData);
    // Missing or empty: a new empty record. Unreadable: kept aside, reported, a new empty record.
    static AllUnseenMapsData GetUnseenMapJsonData();

    // Settings and flags (encrypted store)
    static void SaveIsKm(int value);
    static int GetIsKm();
    static void SaveHeadlightSetting(bool value);
    static bool GetHeadlightSetting();
    static void SaveLastPlayedCar(int value);
    static int GetLastPlayedCar();
    static void SaveLastPlayedMap(int value);
    static int GetLastPlayedMap();
    static void SetOldUser(int value);
    static int GetOldUser();
    static void SaveEarnedStars(int value);
    static int GetEarnedStars();
    static void SaveTotalStars(int value);
    static int GetTotalStars();
    static void SaveTotalStarsWithChallenging(int value);
    static int GetTotalStarsWithChallenging();
    static void SaveChallengingUnlockState(int value);
    static int GetChallengingUnlockState();
    static void SaveUnclickedTuneItems(const AllCarsUnclickedTuneItemData& data);
    static void SaveUnclickedTuneItems(const std::string& json);
    // Missing, empty or unreadable: rebuilt from the car records as shipped (unreadable text is
    // kept aside and reported first).
    static AllCarsUnclickedTuneItemData GetUnclickedTuneItems();
    static void SaveUserEUState(EUState value);
    static EUState GetUserEUState();
    static void SaveConsentApprovalState(ConsentState value);
    static ConsentState GetConsentApprovalState();
    static void SaveTermOfUseState(int value);
    static int GetTermOfUseState();
    static void SaveWrittenOnIubendaServer(int value);
    static int GetWrittenOnIubendaServer();
    static void SetMapName(const std::string& levelName, const std::string& mapName);
    static std::string GetMapName(const std::string& levelName);
    static void SaveMapBestTime(const std::string& levelName, float bestTime);
    static float GetMapBestTime(const std::string& levelName);

    // Any key of the plain store
    static void SetInt(const std::string& name, int value);
    static void SetFloat(const std::string& name, float value);
    static void SetString(const std::string& name, const std::string& value);
    static int GetInt(const std::string& name);
    static float GetFloat(const std::string& name);
    static std::string GetString(const std::string& name);

    // Plain store first, then the encrypted one.
    static void SaveAll();

    // Profile operations: each save sets the property, then saves the whole profile.
    static int GetXP();
    static void SaveXP(int value);
    static int GetLevel();
    static void SaveLevel(int value);
    static int GetTotalCoin();
    static void SaveCoin(int totalCoin);
    // A negative amount spends. The balance stays inside the 32-bit range.
    static void AddCoins(int coinsToAdd);
    static std::string GetVersion();
    static CarsAllData GetCarJsonData();
    static void SaveCarJsonData(const CarsAllData& data);
    // Text that is not car records is refused with an error; nothing is saved.
    static void SaveCarJsonData(const std::string& carDataString);
    static AllWorldsClassForJson GetWorldJsonData();
    static void SaveWorldJsonData(const AllWorldsClassForJson& data);
    static void SaveWorldJsonData(const std::string& worldDataString);
    static void SaveCarLockValueJson(int carId);
    static void SaveTuneTypeUnlockJson(int carId, tuneTypeEnum type, int itemIndex);

    // Leaderboards (the game-services component reports them, without a sign-in check).
    static void PostToLeaderboard(long long totalScore);
    // The value is truncated to a whole number (the results flow passes milliseconds).
    static void PostTrackTimeToLeaderboard(double finishTime, const std::string& leaderBoardId);

    static constexpr float kNoBestTime = 10000000000.0f;
    static void ResetStatics();
};

}  // namespace game
