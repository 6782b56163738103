/*
 * Holds the live player profile and moves it between memory and the encrypted prefs. awake finds
 * the car and world managers, which loading relies on for shipped records and update merges.
 * LoadFromDisk then takes the stored profile, an earlier version or a new one, repairs the car and
 * world records inside it, and merges in new content when the app version differs. SaveToDisk
 * closes the current play-time stretch and shifts the previous texts into numbered backup keys.
 * Star totals are counted from the world records and handed to SaveManager.
 */
#include "game/data/GameProgress.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/DebugModeControl.h"
#include "game/core/Enums.h"
#include "game/data/CarJsonManager.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldJsonManager.h"
#include "game/progression/CoinManager.h"

namespace game {

using engine::Log;
using engine::Prefs;

namespace {
// State shared by the static functions and kept outside the component, so it outlives an instance
// until ResetStatics clears it.
struct Statics {
    GameProgress* instance = nullptr;
    std::function<void()> allStars;
    // The profile text as last loaded or saved: it becomes "GameDataPrefs.1" when the next save
    // differs from it, so the previous versions are kept.
    std::optional<std::string> lastGoodText;
};
Statics& st() {
    static Statics s;
    return s;
}
// The variable exists for its initializer, which registers ResetStatics with the engine during
// static initialization.
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::GameData, {nullptr, &GameProgress::ResetStatics});

// Number 1 is the newest backup; higher numbers are older.
std::string versionKey(int n) {
    return std::string(GameProgress::kKey) + "." + std::to_string(n);
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

// Null before the first awake and after the current instance is destroyed, so callers have to
// check it.
GameProgress* GameProgress::Instance() {
    return st().instance;
}
// Returns a reference so that the hook can be assigned through it; an empty hook is skipped when
// the stars are counted.
std::function<void()>& GameProgress::allStarsAchievement() {
    return st().allStars;
}
void GameProgress::ResetStatics() {
    st().instance = nullptr;
    st().lastGoodText.reset();
    st().allStars = nullptr;
}

void GameProgress::awake() {
    st().instance = this;
    // The pilot level the AI and the gate times use is the profile's unless a switch overrides it.
    DebugModeControl::SetProfilePilotLevelReader([] {
        auto* gp = GameProgress::Instance();
        return gp ? gp->Data().PilotLevel() : 1;
    });
    if (auto* vl = engine::GameObject::find("VehicleList"))
        carJsonManager = vl->getComponent<CarJsonManager>();
    if (auto* wc = engine::GameObject::find("WorldContainer"))
        worldJsonManager = wc->getComponent<WorldJsonManager>();
    if (!carJsonManager) Log::error("GameProgress: no CarJsonManager on an object named \"VehicleList\"");
    if (!worldJsonManager)
        Log::error("GameProgress: no WorldJsonManager on an object named \"WorldContainer\"");
}

void GameProgress::onDestroy() {
    // Another instance may have taken over in its own awake; only the current one may clear the
    // pointer.
    if (st().instance == this) st().instance = nullptr;
}

// Tells that a profile is stored, not that it can be parsed.
bool GameProgress::deviceHasUserInfo() const {
    return Prefs::encrypted().hasKey(kKey);
}

std::string GameProgress::keepUnreadable(const std::string& label, const std::string& text,
                                         const std::string& reason) {
    auto& enc = Prefs::encrypted();
    std::string key;
    // Takes the first free number, so an earlier copy is not overwritten: with .1 and .2 taken,
    // the text goes to .3. The original entry is left in place, and replacing it is up to the
    // caller.
    for (int n = 1;; ++n) {
        key = label + ".unreadable." + std::to_string(n);
        if (!enc.hasKey(key)) break;
    }
    enc.setString(key, text);
    // the copy and whatever later replaces the original reach the device in one flush at the latest
    if (enc.flush())
        Log::error(label + " could not be read (" + reason + "); the stored text is kept as \"" + key + "\"");
    else
        Log::error(label + " could not be read (" + reason +
                   "); the stored text stays where it is and is copied to \"" + key +
                   "\" with the next save that reaches the device");
    return key;
}

// Parses the text under one key and turns a format error into nullopt. With keepIfBad the damaged
// text is copied aside first, as for the main profile, which the next save overwrites; a bad
// backup is just logged.
std::optional<GameData> GameProgress::readCandidate(const std::string& key, bool keepIfBad) {
    const std::string text = Prefs::encrypted().getString(key);
    try {
        return GameData::fromJson(text);
    } catch (const ProfileFormatError& e) {
        if (keepIfBad)
            keepUnreadable(key, text, e.what());
        else
            Log::warning("the earlier profile version \"" + key + "\" cannot be read either (" + e.what() +
                         ")");
        return std::nullopt;
    }
}

void GameProgress::LoadFromDisk() {
    // a store that exists but cannot be read must never turn into a new player
    Prefs::require();
    auto& enc = Prefs::encrypted();
    // A key listed as unreadable may be missing from hasKey. Without this test such a player would
    // be taken for a new one and the backups would not be tried.
    const bool failedToOpen = contains(enc.unreadableKeys(), kKey);
    if (!enc.hasKey(kKey) && !failedToOpen) {
        CreateNewUserData();
        return;
    }
    std::optional<GameData> loaded;
    if (enc.hasKey(kKey)) loaded = readCandidate(kKey, true);
    std::vector<std::string> backups;
    // Collected from newest to oldest, so the searches below settle on the most recent version
    // that works.
    for (int n = 1; n <= kKeptVersions; ++n)
        if (enc.hasKey(versionKey(n))) backups.push_back(versionKey(n));
    if (loaded) {
        data = startedFrom(std::move(*loaded));
        st().lastGoodText = enc.getString(kKey);
    } else {
        std::optional<GameData> earlier;
        std::string source;
        for (auto& key : backups)
            if ((earlier = readCandidate(key, false))) {
                source = key;
                break;
            }
        if (!earlier) {
            Log::warning("no earlier profile version can be read; starting a new profile");
            // Reached when a profile existed but neither it nor a backup could be read.
            CreateNewUserData();
            enc.flush();  // the damaged text is kept aside; the new profile replaces it on the device at once
            return;
        }
        Log::warning("going on with the earlier profile version \"" + source + "\"");
        data = startedFrom(std::move(*earlier));
        // An empty lastGoodText has two effects: SaveToDisk does not push a bad text into the
        // backups, and repairNestedRecords knows it must write the recovered profile back.
        st().lastGoodText.reset();  // what stood under the key was not a good version
        // Drops the source and the versions before it: those failed to parse, and the source is
        // already in data. With .1, .2 and .3 stored and .2 chosen, only .3 is left to search for
        // car and world records.
        backups.erase(backups.begin(), std::find(backups.begin(), backups.end(), source) + 1);
    }
    // Repair has to precede the update step, which merges new items into the record texts.
    repairNestedRecords(backups);
    HandleGameUpdate();
}

// The profile can parse while the car or world text inside it does not. Each of the two is tested
// by itself and, if bad, replaced from the newest backup with a readable one, or else from the
// shipped records. A good car record therefore stays even when the world record has to come from
// an older version.
void GameProgress::repairNestedRecords(const std::vector<std::string>& backupKeys) {
    bool repaired = !st().lastGoodText;  // a profile recovered from an earlier version is written back
    auto fix = [&](bool isCar) {
        const char* label = isCar ? "GameDataPrefs.CarJson" : "GameDataPrefs.WorldJson";
        auto readable = [&](const std::optional<std::string>& t, std::string* why) {
            if (!t) {
                if (why) *why = "it is missing";
                return false;
            }
            try {
                // The parsed result is thrown away; what matters is whether fromJson throws.
                if (isCar)
                    CarsAllData::fromJson(*t);
                else
                    AllWorldsClassForJson::fromJson(*t);
                return true;
            } catch (const RecordFormatError& e) {
                if (why) *why = e.what();
                return false;
            }
        };
        const std::optional<std::string>& current = isCar ? data.CarJson() : data.WorldJson();
        std::string why;
        if (readable(current, &why)) return;
        // The copy is made before the setter below, because current refers to the member that the
        // setter overwrites.
        if (current)
            keepUnreadable(label, *current, why);
        else
            Log::error(std::string(label) + " could not be read (" + why + ")");
        std::optional<std::string> replacement;
        for (auto& key : backupKeys) {
            // A backup that does not parse as a profile is passed over and the search goes on with
            // the next older one.
            try {
                GameData old = GameData::fromJson(Prefs::encrypted().getString(key));
                const auto& t = isCar ? old.CarJson() : old.WorldJson();
                if (readable(t, nullptr)) {
                    replacement = t;
                    Log::warning(std::string(label) + ": going on with the records of \"" + key + "\"");
                    break;
                }
            } catch (const ProfileFormatError&) {
            }
        }
        if (!replacement) {
            Log::warning(std::string(label) +
                         ": no earlier version is readable; starting from the records as shipped");
            // Without the manager the replacement stays empty, and the setter below then clears
            // the record.
            if (isCar && carJsonManager) replacement = carJsonManager->GetNewUserCarJson();
            if (!isCar && worldJsonManager) replacement = worldJsonManager->GetNewUserWorldJson();
        }
        if (isCar)
            data.setCarJson(replacement);
        else
            data.setWorldJson(replacement);
        repaired = true;
    };
    fix(true);
    fix(false);
    // One save covers both repairs; the flush then sends the repaired profile and the copies kept
    // aside to the device together.
    if (repaired) {
        SaveToDisk();
        Prefs::encrypted().flush();
    }
}

// toJson is const and copies the stored total, so the total is brought up to date first.
std::string GameProgress::ToString() {
    data.computeTotalPlayingTime();
    return data.toJson();
}

// Returns the profile without putting it into data; a text that cannot be read throws
// ProfileFormatError.
GameData GameProgress::FromString(const std::string& s) {
    return startedFrom(GameData::fromJson(s));
}

// Begins a new play-time stretch: the stored total becomes the base and the mark moves to the
// present clock. With no timeAdjust, a profile saved at 2 h shows 2 h 10 min after ten minutes of
// play.
GameData GameProgress::startedFrom(GameData d) {
    d.setLastTotalPlayingTimeSinceLastSaveLoad(d.TotalPlayingTime());
    d.setTotalTimeSpentInGameSinceLastSaveLoad({});
    Log::info("gp.TotalPlayingTime=" + d.TotalPlayingTime().toString());
    return d;
}

std::vector<std::uint8_t> GameProgress::ToBytes() {
    std::string s = ToString();
    return {s.begin(), s.end()};
}

GameData GameProgress::FromBytes(const std::vector<std::uint8_t>& b) {
    return FromString(std::string(b.begin(), b.end()));
}

void GameProgress::SaveToDisk() {
    // The total is taken before the mark moves; the other way round, the time since the last save
    // would be lost.
    TimeSpan total = data.computeTotalPlayingTime();
    data.setLastTotalPlayingTimeSinceLastSaveLoad(total);
    data.setTotalTimeSpentInGameSinceLastSaveLoad({});
    std::string text = ToString();
    auto& enc = Prefs::encrypted();
    auto& last = st().lastGoodText;
    // The text contains the play time, so a save after more play counts as different even if
    // nothing else changed.
    if (last && *last != text) {
        // Shifts from the oldest slot down: with three versions, .2 goes to .3, then .1 to .2, and
        // the last text lands in .1. Counting upwards would spread .1 over all slots.
        for (int n = kKeptVersions; n > 1; --n)
            if (enc.hasKey(versionKey(n - 1))) enc.setString(versionKey(n), enc.getString(versionKey(n - 1)));
        enc.setString(versionKey(1), *last);
    }
    // Nothing is flushed here; callers that need the text on the device at once call flush()
    // themselves.
    enc.setString(kKey, text);
    last = std::move(text);
}

// Fills the profile in memory and saves it before the stars are counted. If a manager is missing,
// its record is left as it was.
void GameProgress::CreateNewUserData() {
    data.setXP(1);
    data.setPilotLevel(1);
    data.setTotalCoin(CoinManager::GetStartingCoin());
    if (carJsonManager) data.setCarJson(carJsonManager->GetNewUserCarJson());
    if (worldJsonManager) data.setWorldJson(worldJsonManager->GetNewUserWorldJson());
    data.setVersion(engine::Application::version());
    SaveToDisk();
    CalculateStarInfo(readWorldRecords());
    Log::info("New user created");
}

void GameProgress::HandleGameUpdate() {
    Log::warning("CheckIfGameIsUpdatedFromStore ()");
    const std::string& appVersion = engine::Application::version();
    std::string stored = data.Version().value_or("");
    // A profile without a version counts as current, so no merge runs for it.
    if (stored.empty()) stored = appVersion;
    Log::info("data.version=" + stored);
    Log::info("Application.version=" + appVersion);
    if (!VersionCheck::isXVersionOlderThanYVersion(stored, appVersion)) return;
    Log::info("Version değişimi var");
    // A copy from before the merge, so that the hook at the end can compare the old and new
    // profiles.
    const GameData before = data;
    if (carJsonManager) {
        // The manager returns two texts: the merged car record first, then the tune items to be
        // saved as unclicked.
        auto cars = carJsonManager->AddNewItemsToSavedCarJson(data.CarJson().value_or(""));
        data.setCarJson(cars[0]);
        if (worldJsonManager)
            data.setWorldJson(worldJsonManager->AddNewWorldsToSavedWorldJson(data.WorldJson().value_or("")));
        SaveManager::SaveUnclickedTuneItems(cars[1]);
    } else if (worldJsonManager) {
        data.setWorldJson(worldJsonManager->AddNewWorldsToSavedWorldJson(data.WorldJson().value_or("")));
    }
    // Set after the merges and saved with them, so the stored version and the merged records
    // change together and the next start skips this step.
    data.setVersion(appVersion);
    SaveToDisk();
    if (updateMerged()) updateMerged()(before, data);
}

std::function<void(const GameData&, const GameData&)>& GameProgress::updateMerged() {
    static std::function<void(const GameData&, const GameData&)> hook;
    return hook;
}

// Counts three possible stars per recorded game type. Ten game types with two challenging ones
// give allStarsCount 24 and allStarsWithChallengingCount 30.
void GameProgress::CalculateStarInfo(const AllWorldsClassForJson& records) {
    allEarnedStars = 0;
    allStarsCount = 0;
    allStarsWithChallengingCount = 0;
    WorldContainer* design = worldJsonManager ? worldJsonManager->Container() : nullptr;
    for (std::size_t i = 0; i < records.wrlds.size(); ++i)
        for (std::size_t j = 0; j < records.wrlds[i].trcks.size(); ++j)
            for (std::size_t k = 0; k < records.wrlds[i].trcks[j].gmtyps.size(); ++k) {
                allEarnedStars += records.wrlds[i].trcks[j].gmtyps[k].st;
                bool challenging = false;
                // Records and design are matched by position. The bounds are checked at each level
                // because the two can differ in size; a record without a design entry counts as
                // not challenging.
                if (design && i < design->worldContainer.size() &&
                    j < design->worldContainer[i].trackContainer.size() &&
                    k < design->worldContainer[i].trackContainer[j].gameTypeContainer.size())
                    challenging =
                        design->worldContainer[i].trackContainer[j].gameTypeContainer[k].difficulty ==
                        Difficulty::Challenging;
                if (!challenging) allStarsCount += 3;
                allStarsWithChallengingCount += 3;
            }
    // The unlock state goes from 0 to 1 here, so the hook does not run again at later counts while
    // that state is kept.
    if (allEarnedStars >= allStarsCount && SaveManager::GetChallengingUnlockState() == 0) {
        if (st().allStars) st().allStars();
        SaveManager::SaveChallengingUnlockState(1);
    }
    SaveStarsData();
}

// Recounts the earned stars alone and compares them with the total saved earlier by SaveStarsData,
// which must have run before. Unlike CalculateStarInfo, it can set the unlock state but does not
// call the allStars hook.
void GameProgress::CalculateStarInfoFromGameOver(const AllWorldsClassForJson& records) {
    allEarnedStars = 0;
    for (auto& w : records.wrlds)
        for (auto& t : w.trcks)
            for (auto& g : t.gmtyps) allEarnedStars += g.st;
    if (allEarnedStars >= SaveManager::GetTotalStars() && SaveManager::GetChallengingUnlockState() == 0)
        SaveManager::SaveChallengingUnlockState(1);
    SaveManager::SaveEarnedStars(allEarnedStars);
}

void GameProgress::SaveStarsData() {
    SaveManager::SaveEarnedStars(allEarnedStars);
    SaveManager::SaveTotalStars(allStarsCount);
    SaveManager::SaveTotalStarsWithChallenging(allStarsWithChallengingCount);
}

// Both values go out in a single save, so the stored profile does not pair the new XP with the old
// level.
void GameProgress::SetAndSaveXPAndPilotLevel(std::int32_t xp, std::int32_t level) {
    data.setXP(xp);
    data.setPilotLevel(level);
    SaveToDisk();
}

// Falls back to new-user records when the text is missing or damaged. The fallback is just
// returned: data keeps its old text, and a damaged one is also copied aside.
CarsAllData GameProgress::readCarRecords() {
    const auto& t = data.CarJson();
    if (t) {
        try {
            return CarsAllData::fromJson(*t);
        } catch (const RecordFormatError& e) {
            keepUnreadable("GameDataPrefs.CarJson", *t, e.what());
        }
    }
    return carJsonManager ? carJsonManager->NewUserCarRecords() : CarsAllData{};
}

AllWorldsClassForJson GameProgress::readWorldRecords() {
    const auto& t = data.WorldJson();
    if (t) {
        try {
            return AllWorldsClassForJson::fromJson(*t);
        } catch (const RecordFormatError& e) {
            keepUnreadable("GameDataPrefs.WorldJson", *t, e.what());
        }
    }
    // Builds blank records in the shape of the design, with the same worlds, tracks and number of
    // game types, so that matching by position in CalculateStarInfo holds. Without a design the
    // result has no worlds.
    if (worldJsonManager && worldJsonManager->Container()) {
        AllWorldsClassForJson empty;
        for (auto& w : worldJsonManager->Container()->worldContainer) {
            WorldClassForJson wr;
            for (auto& tr : w.trackContainer)
                wr.trcks.push_back(
                    TrackClassForJson{std::vector<GameTypeClassForJson>(tr.gameTypeContainer.size())});
            empty.wrlds.push_back(std::move(wr));
        }
        return empty;
    }
    return {};
}

}  // namespace game
