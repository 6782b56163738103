#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "game/data/TimeSpan.h"

namespace game {

// A stored profile text that cannot be read as a profile; the message names the member.
struct ProfileFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The player profile. Fields keep the stored names; the properties carry the dirty rules.
class GameData {
  public:
    std::int32_t pilotLevel = 1;
    std::int32_t xp = 0;
    std::int32_t totalCoin = 0;
    std::optional<std::string> carJson;
    std::optional<std::string> worldJson;
    std::optional<std::string> version;
    TimeSpan totalPlayingTime;
    TimeSpan lastTotalPlayingTimeSinceLastSaveLoad;
    TimeSpan totalTimeSpentInGameSinceLastSaveLoad;  // the mark on the game clock
    bool dirty = false;
    float timeAdjust = 0.0f;  // developer seconds added to the play time

    std::int32_t XP() const { return xp; }
    void setXP(std::int32_t v);
    std::int32_t PilotLevel() const { return pilotLevel; }
    void setPilotLevel(std::int32_t v);
    std::int32_t TotalCoin() const { return totalCoin; }
    void setTotalCoin(std::int32_t v);
    const std::optional<std::string>& CarJson() const { return carJson; }
    void setCarJson(std::optional<std::string> v);
    const std::optional<std::string>& WorldJson() const { return worldJson; }
    void setWorldJson(std::optional<std::string> v);
    const std::optional<std::string>& Version() const { return version; }
    void setVersion(std::optional<std::string> v) { version = std::move(v); }
    TimeSpan TotalPlayingTime() const { return totalPlayingTime; }
    void setTotalPlayingTime(TimeSpan v) { totalPlayingTime = v; }
    TimeSpan LastTotalPlayingTimeSinceLastSaveLoad() const { return lastTotalPlayingTimeSinceLastSaveLoad; }
    void setLastTotalPlayingTimeSinceLastSaveLoad(TimeSpan v) { lastTotalPlayingTimeSinceLastSaveLoad = v; }
    // Time played since the last save or load: the game clock now minus the mark.
    TimeSpan TotalTimeSpentInGameSinceLastSaveLoad() const;
    // Stores the span plus the game clock now as the new mark.
    void setTotalTimeSpentInGameSinceLastSaveLoad(TimeSpan v);
    bool Dirty() const { return dirty; }
    void setDirty(bool v) { dirty = v; }

    // last + time since the mark + timeAdjust, stored into totalPlayingTime
    TimeSpan computeTotalPlayingTime();

    // The stored JSON, members in the stored order.
    std::string toJson() const;
    // Reads members by name in document order through the setters; unknown members are skipped.
    // Throws ProfileFormatError for text that is not a profile.
    static GameData fromJson(const std::string& text);

    static TimeSpan gameClock();
};

// Score and stars of one level, text form "LP {score} {stars}".
struct LevelProgress {
    std::int32_t mScore = 0;
    std::int32_t mStars = 0;

    LevelProgress() = default;
    LevelProgress(std::int32_t score, std::int32_t stars) : mScore(score), mStars(stars) {}
    // Anything but "LP", score and stars logs the failure and leaves both at 0.
    explicit LevelProgress(const std::string& text);

    std::int32_t Score() const { return mScore; }
    std::int32_t Stars() const { return mStars; }
    bool Cleared() const { return mScore > 0; }
    std::string ToString() const;
    // Raises score and stars to the other's where higher; true when either rose.
    bool MergeWith(const LevelProgress& other);
};

struct VersionCheck {
    // Any difference counts as older: a store build may go down as well as up.
    static bool isXVersionOlderThanYVersion(const std::string& xVersion, const std::string& yVersion) {
        return xVersion != yVersion;
    }
};

}  // namespace game
