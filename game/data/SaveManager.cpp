/*
 * Reads and writes the player's settings, progress and records through static calls, backed by
 * three places: the plain store, the encrypted store and the live profile in GameProgress. Some
 * preference setters flush at once; the others leave that to SaveAll() or to a later flush of the
 * same store. Profile setters change the live GameData and then have the whole profile saved. Car
 * and world records are handed out as copies, so a change goes read, check, modify, save. Without
 * a profile the getters return defaults and the setters only log an error.
 */
#include "game/data/SaveManager.h"

#include <limits>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Strings.h"
#include "game/data/GameIds.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/CarJsonManager.h"
#include "game/data/GameProgress.h"
#include "game/data/PrefKeys.h"

namespace game {

using engine::Prefs;

namespace {
// Returned by reference so that awake(), onDestroy() and ResetStatics() all write the same
// pointer.
SaveManager*& instanceSlot() {
    static SaveManager* instance = nullptr;
    return instance;
}
// Exists for its initialiser, which runs during static initialisation and hands ResetStatics() to
// the engine.
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::GameData, {nullptr, &SaveManager::ResetStatics});

engine::PrefStore& plain() {
    return Prefs::plain();
}
engine::PrefStore& secure() {
    return Prefs::encrypted();
}

// Points into the live profile, not to a copy: a change made through it is seen by everyone at
// once but reaches the disk only with saveProfile(). Callers must handle null.
GameData* profile() {
    if (auto* gp = GameProgress::Instance()) return &gp->Data();
    engine::Log::error("SaveManager: no profile is loaded (GameProgress is missing)");
    return nullptr;
}
void saveProfile() {
    if (auto* gp = GameProgress::Instance()) gp->SaveToDisk();
}
}  // namespace

SaveManager* SaveManager::Instance() {
    return instanceSlot();
}
void SaveManager::ResetStatics() {
    instanceSlot() = nullptr;
}

void SaveManager::awake() {
    engine::Application::setTargetFrameRate(40);
    // The first component to wake keeps the slot. The settings calls are static and work without
    // it.
    if (!instanceSlot()) instanceSlot() = this;
    // The unit setting of the text formats lives here.
    Strings::SetKmOrMphReader([] { return GetIsKm(); });
    // These two have checks of their own, so a store that already has the Shadow key but lacks one
    // of them still gets its default.
    if (!plain().hasKey(PrefKeys::Minimap)) plain().setInt(PrefKeys::Minimap, 1);
    if (!plain().hasKey(PrefKeys::Reflection)) plain().setInt(PrefKeys::Reflection, 1);
    // The Shadow key marks a store whose defaults were already written. It must be among the
    // values set here; without it this block would run at each start and overwrite the player's
    // choices.
    if (!plain().hasKey(PrefKeys::Shadow)) {
        plain().setFloat(PrefKeys::MusicVolume, -2.0f);
        plain().setInt(PrefKeys::Shadow, 1);
        plain().setInt(PrefKeys::CarControlType, 0);
        secure().setInt(PrefKeys::KmOrMPH, 0);
        plain().setInt(PrefKeys::SkidmarkEnabled, 1);
        plain().setInt(PrefKeys::AntiAlias, 0);
        plain().setInt(PrefKeys::Smoke, 0);
        plain().setInt(PrefKeys::Minimap, 1);
        plain().setInt(PrefKeys::Reflection, 1);
        plain().setInt(PrefKeys::NewLevelUp, 0);
    }
    // Makes the defaults durable right away, including the unit setting, which lives in the
    // encrypted store.
    secure().flush();
    plain().flush();
}

// Another SaveManager going away leaves the registered one in place.
void SaveManager::onDestroy() {
    if (instanceSlot() == this) instanceSlot() = nullptr;
}

// --- plain store ---
void SaveManager::SaveMusicVolume(float v) {
    // Like the other setters for the plain store, this does not flush; SaveAll() does that.
    plain().setFloat(PrefKeys::MusicVolume, v);
}
float SaveManager::GetMusicVolume() {
    return plain().getFloat(PrefKeys::MusicVolume);
}
void SaveManager::SaveEffectVolume(float v) {
    plain().setFloat(PrefKeys::EffectVolume, v);
}
float SaveManager::GetEffectVolume() {
    return plain().getFloat(PrefKeys::EffectVolume);
}
void SaveManager::SaveCarVolume(float v) {
    plain().setFloat(PrefKeys::CarVolume, v);
}
float SaveManager::GetCarVolume() {
    return plain().getFloat(PrefKeys::CarVolume);
}
void SaveManager::SaveShadowSetting(int v) {
    plain().setInt(PrefKeys::Shadow, v);
}
int SaveManager::GetShadowSetting() {
    return plain().getInt(PrefKeys::Shadow);
}
void SaveManager::SaveAntiAliasSetting(int v) {
    plain().setInt(PrefKeys::AntiAlias, v);
}
int SaveManager::GetAntiAliasSetting() {
    return plain().getInt(PrefKeys::AntiAlias);
}
void SaveManager::SaveSmokeSetting(int v) {
    plain().setInt(PrefKeys::Smoke, v);
}
// Only 1 counts as on, here and in the other switches that are saved as an int and read as a bool.
bool SaveManager::GetSmokeSetting() {
    return plain().getInt(PrefKeys::Smoke) == 1;
}
void SaveManager::SaveMinimapSetting(int v) {
    plain().setInt(PrefKeys::Minimap, v);
}
bool SaveManager::GetMinimapSetting() {
    return plain().getInt(PrefKeys::Minimap) == 1;
}
void SaveManager::SaveReflectionSetting(int v) {
    plain().setInt(PrefKeys::Reflection, v);
}
bool SaveManager::GetReflectionSetting() {
    return plain().getInt(PrefKeys::Reflection) == 1;
}
void SaveManager::SaveSkidmarskSetting(int v) {
    plain().setInt(PrefKeys::SkidmarkEnabled, v);
}
bool SaveManager::GetSkidmarskSetting() {
    return plain().getInt(PrefKeys::SkidmarkEnabled) == 1;
}
void SaveManager::SaveCarControlSetting(int v) {
    plain().setInt(PrefKeys::CarControlType, v);
}
int SaveManager::GetCarControlSetting() {
    return plain().getInt(PrefKeys::CarControlType);
}
void SaveManager::SetNewLevelUp(int v) {
    plain().setInt(PrefKeys::NewLevelUp, v);
}
bool SaveManager::GetNewLevelUp() {
    return plain().getInt(PrefKeys::NewLevelUp) == 1;
}

namespace {
// Gives null for a value outside the three race types, which both callers test before they touch
// the store.
const char* firstTimeKey(GameTypes t) {
    switch (t) {
        case GameTypes::TimeChallange:
            return PrefKeys::firstTimeCh;
        case GameTypes::SpeedTrap:
            return PrefKeys::firstSpeedTrap;
        case GameTypes::AIRace:
            return PrefKeys::firstSprint;
    }
    return nullptr;
}
}  // namespace

void SaveManager::SetFirstTimeGameTypePlay(GameTypes t) {
    if (auto* k = firstTimeKey(t)) plain().setInt(k, 1);
}
// True once SetFirstTimeGameTypePlay() has stored its 1 for this type, so a set mark means the
// first race is already behind the player.
bool SaveManager::GetFirstTimeGameTypePlay(GameTypes t) {
    auto* k = firstTimeKey(t);
    return k && plain().getInt(k) == 1;
}

void SaveManager::SaveUnseenMapJsonData(const AllUnseenMapsData& d) {
    plain().setString(PrefKeys::UnseenMaps, d.toJson());
}
AllUnseenMapsData SaveManager::GetUnseenMapJsonData() {
    std::string text = plain().getString(PrefKeys::UnseenMaps);
    // Empty text means nothing is stored yet. Passing it to the parser would throw and file a
    // backup of nothing.
    if (text.empty()) return {};
    try {
        return AllUnseenMapsData::fromJson(text);
    } catch (const RecordFormatError& e) {
        // Kept in the encrypted store beside the other backups; the plain key is rebuilt by the next save.
        GameProgress::keepUnreadable(PrefKeys::UnseenMaps, text, e.what());
        return {};
    }
}

// --- encrypted store ---
void SaveManager::SaveIsKm(int v) {
    secure().setInt(PrefKeys::KmOrMPH, v);
}
int SaveManager::GetIsKm() {
    return secure().getInt(PrefKeys::KmOrMPH);
}
void SaveManager::SaveHeadlightSetting(bool v) {
    // Stored as a word, unlike the other switches. The getter compares with exactly "true", so
    // anything else reads as off.
    secure().setString(PrefKeys::HeadlightEnabled, v ? "true" : "false");
}
bool SaveManager::GetHeadlightSetting() {
    return secure().getString(PrefKeys::HeadlightEnabled) == "true";
}
void SaveManager::SaveLastPlayedCar(int v) {
    secure().setInt(PrefKeys::LastPlayedCar, v);
    // Flushed at once, as are the other values set outside the settings screens, so the choice
    // does not depend on a later SaveAll().
    secure().flush();
}
int SaveManager::GetLastPlayedCar() {
    return secure().getInt(PrefKeys::LastPlayedCar);
}
void SaveManager::SaveLastPlayedMap(int v) {
    secure().setInt(PrefKeys::LastPlayedWorld, v);
    secure().flush();
}
int SaveManager::GetLastPlayedMap() {
    return secure().getInt(PrefKeys::LastPlayedWorld);
}
void SaveManager::SetOldUser(int v) {
    secure().setInt(PrefKeys::OldUser, v);
    secure().flush();
}
int SaveManager::GetOldUser() {
    return secure().getInt(PrefKeys::OldUser);
}
void SaveManager::SaveEarnedStars(int v) {
    secure().setInt(PrefKeys::EarnedStars, v);
}
int SaveManager::GetEarnedStars() {
    return secure().getInt(PrefKeys::EarnedStars);
}
void SaveManager::SaveTotalStars(int v) {
    secure().setInt(PrefKeys::TotalStars, v);
}
int SaveManager::GetTotalStars() {
    return secure().getInt(PrefKeys::TotalStars);
}
void SaveManager::SaveTotalStarsWithChallenging(int v) {
    secure().setInt(PrefKeys::TotalStarsWithChallenging, v);
}
int SaveManager::GetTotalStarsWithChallenging() {
    return secure().getInt(PrefKeys::TotalStarsWithChallenging);
}
void SaveManager::SaveChallengingUnlockState(int v) {
    secure().setInt(PrefKeys::IsChallengingUnlocked, v);
}
int SaveManager::GetChallengingUnlockState() {
    return secure().getInt(PrefKeys::IsChallengingUnlocked);
}

// Serialises and passes on to the text overload, which stores what it is given without parsing it.
void SaveManager::SaveUnclickedTuneItems(const AllCarsUnclickedTuneItemData& d) {
    SaveUnclickedTuneItems(d.toJson());
}
void SaveManager::SaveUnclickedTuneItems(const std::string& json) {
    secure().setString(PrefKeys::unclickedItems, json);
}

// Stored records are used when they parse. Missing or unreadable ones are rebuilt as for a new
// user, which needs the car manager of the profile.
AllCarsUnclickedTuneItemData SaveManager::GetUnclickedTuneItems() {
    std::string text = secure().getString(PrefKeys::unclickedItems);
    if (!text.empty()) {
        try {
            return AllCarsUnclickedTuneItemData::fromJson(text);
        } catch (const RecordFormatError& e) {
            // After the backup the code falls through to the rebuild below instead of returning.
            GameProgress::keepUnreadable(PrefKeys::unclickedItems, text, e.what());
        }
    }
    auto* gp = GameProgress::Instance();
    if (gp && gp->carJsonManager) {
        auto rebuilt = gp->carJsonManager->NewUserUnclickedRecords();
        // Saving the rebuilt records replaces the unreadable text, so the next read parses
        // normally and makes no further backup.
        SaveUnclickedTuneItems(rebuilt);
        return rebuilt;
    }
    // Without a car manager the result is empty and is not stored, so a later call can still
    // rebuild.
    return {};
}

void SaveManager::SaveUserEUState(EUState v) {
    // The enumerator's number is what gets stored, and the getter casts it back. Renumbering
    // EUState would change the meaning of existing saves; the same holds for ConsentState.
    secure().setInt(PrefKeys::EUState, toInt(v));
    secure().flush();
}
EUState SaveManager::GetUserEUState() {
    return static_cast<EUState>(secure().getInt(PrefKeys::EUState));
}
void SaveManager::SaveConsentApprovalState(ConsentState v) {
    secure().setInt(PrefKeys::ConsentApprovalState, toInt(v));
    secure().flush();
}
ConsentState SaveManager::GetConsentApprovalState() {
    return static_cast<ConsentState>(secure().getInt(PrefKeys::ConsentApprovalState));
}
void SaveManager::SaveTermOfUseState(int v) {
    secure().setInt(PrefKeys::TermsOfUse, v);
    secure().flush();
}
int SaveManager::GetTermOfUseState() {
    return secure().getInt(PrefKeys::TermsOfUse);
}
void SaveManager::SaveWrittenOnIubendaServer(int v) {
    secure().setInt(PrefKeys::Iubenda, v);
    secure().flush();
}
int SaveManager::GetWrittenOnIubendaServer() {
    return secure().getInt(PrefKeys::Iubenda);
}

// The first name stored for a level stays: a second call with another name changes nothing. For
// level "Lake" the key is "LakeName".
void SaveManager::SetMapName(const std::string& levelName, const std::string& mapName) {
    const std::string key = levelName + PrefKeys::LevelNameSuffix;
    if (secure().hasKey(key)) return;
    secure().setString(key, mapName);
    secure().flush();
}
std::string SaveManager::GetMapName(const std::string& levelName) {
    return secure().getString(levelName + PrefKeys::LevelNameSuffix);
}
// Overwrites whatever is stored without comparing, so the caller has to decide whether the new
// time is better.
void SaveManager::SaveMapBestTime(const std::string& levelName, float bestTime) {
    secure().setFloat(levelName + PrefKeys::LevelBestScoreSuffix, bestTime);
    secure().flush();
}
float SaveManager::GetMapBestTime(const std::string& levelName) {
    // A level without a stored time gives kNoBestTime, so callers can tell it from a real result.
    return secure().getFloat(levelName + PrefKeys::LevelBestScoreSuffix, kNoBestTime);
}

// The calls that take a free key name work on the plain store only; a key kept in the encrypted
// store is not found through them.
void SaveManager::SetInt(const std::string& n, int v) {
    plain().setInt(n, v);
}
void SaveManager::SetFloat(const std::string& n, float v) {
    plain().setFloat(n, v);
}
void SaveManager::SetString(const std::string& n, const std::string& v) {
    plain().setString(n, v);
}
int SaveManager::GetInt(const std::string& n) {
    return plain().getInt(n);
}
float SaveManager::GetFloat(const std::string& n) {
    return plain().getFloat(n);
}
std::string SaveManager::GetString(const std::string& n) {
    return plain().getString(n);
}

// Flushes the two preference stores but does not write the live profile into them; that is the
// work of GameProgress::SaveToDisk().
void SaveManager::SaveAll() {
    plain().flush();
    secure().flush();
}

// --- profile ---
int SaveManager::GetXP() {
    auto* d = profile();
    return d ? d->XP() : 0;
}
void SaveManager::SaveXP(int v) {
    if (auto* d = profile()) {
        d->setXP(v);
        saveProfile();
    }
}
int SaveManager::GetLevel() {
    auto* d = profile();
    // A missing profile counts as level 1, whereas experience and coins fall back to 0.
    return d ? d->PilotLevel() : 1;
}
void SaveManager::SaveLevel(int v) {
    if (auto* d = profile()) {
        d->setPilotLevel(v);
        saveProfile();
    }
}
int SaveManager::GetTotalCoin() {
    auto* d = profile();
    return d ? d->TotalCoin() : 0;
}
// Replaces the balance with the given total. To change it by an amount, use AddCoins().
void SaveManager::SaveCoin(int total) {
    if (auto* d = profile()) {
        d->setTotalCoin(total);
        saveProfile();
    }
}
// A negative amount takes coins away. No floor at zero is applied here, so a caller that spends
// must check the balance first.
void SaveManager::AddCoins(int coinsToAdd) {
    // Wrapping past the 32-bit range would turn a rich balance negative.
    std::int64_t sum = static_cast<std::int64_t>(coinsToAdd) + GetTotalCoin();
    // With 2147483000 coins, adding 1000 gives 2147484000 in 64 bits, which is cut to 2147483647.
    if (sum > std::numeric_limits<std::int32_t>::max()) sum = std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) sum = std::numeric_limits<std::int32_t>::min();
    SaveCoin(static_cast<int>(sum));
}
std::string SaveManager::GetVersion() {
    auto* d = profile();
    // The version is optional in the profile; an unset one comes back as empty text.
    return d && d->Version() ? *d->Version() : std::string();
}

CarsAllData SaveManager::GetCarJsonData() {
    // Logs the missing profile and also guards the Instance() call below, which would otherwise go
    // through a null pointer.
    if (!profile()) return {};
    return GameProgress::Instance()->readCarRecords();
}
// Replaces all car records at once. Records read earlier and changed elsewhere in the meantime are
// overwritten, so read, change and save in one go.
void SaveManager::SaveCarJsonData(const CarsAllData& data) {
    if (auto* d = profile()) {
        d->setCarJson(data.toJson());
        saveProfile();
    }
}
void SaveManager::SaveCarJsonData(const std::string& text) {
    try {
        // Parsed only as a check, and the result is dropped. The text itself is stored as given,
        // so its layout and unknown members are kept.
        CarsAllData::fromJson(text);
    } catch (const RecordFormatError& e) {
        engine::Log::error(std::string("SaveCarJsonData: not car records, nothing saved: ") + e.what());
        // Leaves before the profile is touched, so the records already there stay in force.
        return;
    }
    if (auto* d = profile()) {
        d->setCarJson(text);
        saveProfile();
    }
}
AllWorldsClassForJson SaveManager::GetWorldJsonData() {
    if (!profile()) return {};
    return GameProgress::Instance()->readWorldRecords();
}
void SaveManager::SaveWorldJsonData(const AllWorldsClassForJson& data) {
    if (auto* d = profile()) {
        d->setWorldJson(data.toJson());
        saveProfile();
    }
}
void SaveManager::SaveWorldJsonData(const std::string& text) {
    try {
        // Same check as for the car text: a text that does not parse is refused before it can
        // replace the stored worlds.
        AllWorldsClassForJson::fromJson(text);
    } catch (const RecordFormatError& e) {
        engine::Log::error(std::string("SaveWorldJsonData: not world records, nothing saved: ") + e.what());
        return;
    }
    if (auto* d = profile()) {
        d->setWorldJson(text);
        saveProfile();
    }
}

// Marks one car as unlocked. carId is the position in the car list, so it depends on the order of
// the records; an id outside the list is logged and nothing is saved.
void SaveManager::SaveCarLockValueJson(int carId) {
    CarsAllData records = GetCarJsonData();
    if (carId < 0 || static_cast<std::size_t>(carId) >= records.cars.size()) {
        engine::Log::error("SaveCarLockValueJson: no car record " + std::to_string(carId));
        return;
    }
    records.cars[static_cast<std::size_t>(carId)].carUnlockValue = 1;
    SaveCarJsonData(records);
}

// Marks one tuning item of a car as unlocked. Both the car and the item position are checked
// before anything is written, so a bad index leaves the profile as it was.
void SaveManager::SaveTuneTypeUnlockJson(int carId, tuneTypeEnum type, int itemIndex) {
    CarsAllData records = GetCarJsonData();
    if (carId < 0 || static_cast<std::size_t>(carId) >= records.cars.size()) {
        engine::Log::error("SaveTuneTypeUnlockJson: no car record " + std::to_string(carId));
        return;
    }
    // Has to be a reference into the local records: with a copy of the list, the 1 set below would
    // be missing from what is saved.
    auto& list = records.cars[static_cast<std::size_t>(carId)].GetTuneTypeDict(type);
    if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) >= list.size()) {
        engine::Log::error("SaveTuneTypeUnlockJson: car " + std::to_string(carId) + " has no " +
                           std::string(enumName(type)) + " item " + std::to_string(itemIndex));
        return;
    }
    list[static_cast<std::size_t>(itemIndex)] = 1;
    SaveCarJsonData(records);
}

// Needs no GooglePlayManager instance, because PostScore() is static. Nothing is sent while no
// client exists.
void SaveManager::PostToLeaderboard(long long totalScore) {
    GooglePlayManager::PostScore(GameIds::get().leaderboards.TotalScore, totalScore);
}

void SaveManager::PostTrackTimeToLeaderboard(double finishTime, const std::string& leaderBoardId) {
    // The cast drops the fraction instead of rounding: 83456.7 is sent as 83456. The unit is
    // whatever the caller passes.
    GooglePlayManager::PostScore(leaderBoardId, static_cast<std::int64_t>(finishTime));
}

}  // namespace game
