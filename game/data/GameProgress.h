#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/CarRecords.h"
#include "game/data/GameData.h"
#include "game/data/WorldRecords.h"

namespace game {

class CarJsonManager;
class WorldJsonManager;
class WorldContainer;

// Owns the live profile: loads it at start-up (or makes a new player), merges newly shipped cars
// and worlds after an update, saves it whole under "GameDataPrefs", and derives the star totals.
// Unreadable stored data is never destroyed: it is kept as a backup entry, reported once, and the
// game goes on with the last good profile (the previous saves are kept) or a new one.
class GameProgress : public engine::Component {
  public:
    static constexpr const char* kKey = "GameDataPrefs";
    // Told after an update merge, with the profile before and after it (the menu's news).
    static std::function<void(const GameData& before, const GameData& after)>& updateMerged();
    static constexpr int kKeptVersions = 3;  // previous saves kept as "GameDataPrefs.1" .. ".3"

    static GameProgress* Instance();
    GameData& Data() { return data; }

    GameData data;
    CarJsonManager* carJsonManager = nullptr;
    WorldJsonManager* worldJsonManager = nullptr;
    std::int32_t allEarnedStars = 0;
    std::int32_t allStarsCount = 0;
    std::int32_t allStarsWithChallengingCount = 0;

    std::int32_t AllEarnedStars() const { return allEarnedStars; }
    void AllEarnedStars(std::int32_t v) { allEarnedStars = v; }
    std::int32_t AllStarsCount() const { return allStarsCount; }
    void AllStarsCount(std::int32_t v) { allStarsCount = v; }
    std::int32_t AllStarsWithChallengingCount() const { return allStarsWithChallengingCount; }
    void AllStarsWithChallengingCount(std::int32_t v) { allStarsWithChallengingCount = v; }

    void awake() override;
    void onDestroy() override;

    void LoadFromDisk();
    bool deviceHasUserInfo() const;
    std::string ToString();
    GameData FromString(const std::string& s);
    std::vector<std::uint8_t> ToBytes();
    GameData FromBytes(const std::vector<std::uint8_t>& b);
    void SaveToDisk();
    void CreateNewUserData();
    void HandleGameUpdate();
    void CalculateStarInfo(const AllWorldsClassForJson& allWorldsClassForJson);
    void CalculateStarInfoFromGameOver(const AllWorldsClassForJson& allWorldsClassForJson);
    void SaveStarsData();
    void SetAndSaveXPAndPilotLevel(std::int32_t xp, std::int32_t level);

    // Fresh copies of the stored records; text that cannot be read (only possible when written
    // around the checks) is kept aside and replaced by the records as shipped.
    CarsAllData readCarRecords();
    AllWorldsClassForJson readWorldRecords();

    // Stores unreadable text under "<label>.unreadable.<n>" in the encrypted store and logs one
    // error naming what failed; returns the key used.
    static std::string keepUnreadable(const std::string& label, const std::string& text,
                                      const std::string& reason);

    // The quests component reports the all-stars achievement through this.
    static std::function<void()>& allStarsAchievement();

    static void ResetStatics();

  private:
    // The play-time bookkeeping starts from a profile just read.
    static GameData startedFrom(GameData d);
    std::optional<GameData> readCandidate(const std::string& key, bool keepIfBad);
    void repairNestedRecords(const std::vector<std::string>& backupKeys);
};

}  // namespace game
