/*
 * Turns a player profile into JSON text and back, and keeps the play-time sums. Reading fills a
 * default GameData member by member and throws at the first bad one, so a half-read profile never
 * reaches the caller. Play time rests on a mark on the game clock: the time since that mark is
 * worked out on demand and added to a stored base. LevelProgress, at the end, is independent of
 * the profile and has its own short text form.
 */
#include "game/data/GameData.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace game {

using ordered_json = nlohmann::ordered_json;

// Can raise dirty but not lower it: writing the same number leaves the flag as it was.
void GameData::setXP(std::int32_t v) {
    if (v != xp) dirty = true;
    xp = v;
}
void GameData::setPilotLevel(std::int32_t v) {
    if (v != pilotLevel) dirty = true;
    pilotLevel = v;
}
void GameData::setTotalCoin(std::int32_t v) {
    if (v != totalCoin) dirty = true;
    totalCoin = v;
}
// The first text put into an empty record does not count as a change, so filling a fresh profile
// leaves dirty alone here. Replacing a text, or clearing it to nullopt, raises the flag.
void GameData::setCarJson(std::optional<std::string> v) {
    if (carJson && v != carJson) dirty = true;
    carJson = std::move(v);
}
void GameData::setWorldJson(std::optional<std::string> v) {
    if (worldJson && v != worldJson) dirty = true;
    worldJson = std::move(v);
}

TimeSpan GameData::gameClock() {
    return TimeSpan::fromSeconds(engine::Time::timeAsDouble());
}

TimeSpan GameData::TotalTimeSpentInGameSinceLastSaveLoad() const {
    return gameClock() - totalTimeSpentInGameSinceLastSaveLoad;
}
// With a zero span the mark is the clock's present value: set at 100 s and read at 130 s, the
// getter gives 30 s.
void GameData::setTotalTimeSpentInGameSinceLastSaveLoad(TimeSpan v) {
    totalTimeSpentInGameSinceLastSaveLoad = v + gameClock();
}

// Leaves the stored base alone, so a second call does not count the same time twice: base 100 s,
// 30 s since the mark and timeAdjust 5 give 135 s.
TimeSpan GameData::computeTotalPlayingTime() {
    totalPlayingTime = lastTotalPlayingTimeSinceLastSaveLoad + TotalTimeSpentInGameSinceLastSaveLoad() +
                       TimeSpan::fromSeconds(timeAdjust);
    return totalPlayingTime;
}

namespace {
// A float written with its own shortest digits (0.1f as 0.1, not as the double next to it).
double shortestOf(float f) {
    char buf[32];
    // to_chars writes no terminator, hence the string built up to r.ptr before strtod reads it.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    return std::strtod(std::string(buf, r.ptr).c_str(), nullptr);
}

ordered_json optText(const std::optional<std::string>& s) {
    return s ? ordered_json(*s) : ordered_json(nullptr);
}
}  // namespace

std::string GameData::toJson() const {
    ordered_json j;
    j["timeAdjust"] = shortestOf(timeAdjust);
    j["XP"] = xp;
    // A plain copy of the last computed total; computeTotalPlayingTime() has to run first for the
    // text to be current.
    j["TotalPlayingTime"] = totalPlayingTime.toString();
    j["LastTotalPlayingTimeSinceLastSaveLoad"] = lastTotalPlayingTimeSinceLastSaveLoad.toString();
    j["TotalTimeSpentInGameSinceLastSaveLoad"] = TotalTimeSpentInGameSinceLastSaveLoad().toString();
    j["PilotLevel"] = pilotLevel;
    j["TotalCoin"] = totalCoin;
    j["CarJson"] = optText(carJson);
    j["WorldJson"] = optText(worldJson);
    j["Version"] = optText(version);
    // Comes last so that fromJson, reading in document order, ends with the stored flag and
    // overrides what the setters did to it.
    j["Dirty"] = dirty;
    // The replace handler substitutes invalid UTF-8; the default one would throw, and no text
    // would be produced.
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

namespace {
[[noreturn]] void bad(const std::string& member, const char* what) {
    throw ProfileFormatError("profile member \"" + member + "\" " + what);
}

std::int32_t int32Of(const std::string& name, const ordered_json& v) {
    if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        // A value above INT64_MAX would wrap in the signed read: 18446744073709551615 would come
        // out as -1 and pass the range test below.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
            bad(name, "is out of range");
        if (i < INT32_MIN || i > INT32_MAX) bad(name, "is out of range");
        return static_cast<std::int32_t>(i);
    }
    // whole numbers written with a fraction part still read, as the platform's reader does
    if (v.is_number_float()) {
        double d = v.get<double>();
        // 12.0 gives 12, 3e9 is reported as out of range and 1.5 as not a whole number. The range
        // is tested before the cast, which is undefined outside it.
        if (d >= INT32_MIN && d <= INT32_MAX && d == std::trunc(d)) return static_cast<std::int32_t>(d);
        if (std::isfinite(d) && d == std::trunc(d)) bad(name, "is out of range");
    }
    bad(name, "is not a whole number");
}

std::optional<std::string> textOf(const std::string& name, const ordered_json& v) {
    if (v.is_null()) return std::nullopt;
    if (!v.is_string()) bad(name, "is not text");
    return v.get<std::string>();
}

TimeSpan spanOf(const std::string& name, const ordered_json& v) {
    if (!v.is_string()) bad(name, "is not a time span");
    auto t = TimeSpan::parse(v.get_ref<const std::string&>());
    if (!t) bad(name, "is not a time span");
    return *t;
}
}  // namespace

GameData GameData::fromJson(const std::string& text) {
    ordered_json j;
    try {
        j = ordered_json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // every error of the reader, a number too large for a double (1e400) included
        throw ProfileFormatError(std::string("profile is not JSON: ") + e.what());
    }
    if (!j.is_object()) throw ProfileFormatError("profile is not a JSON object");
    GameData d;
    // A member the text lacks keeps its default, for example pilot level 1.
    for (auto& [name, v] : j.items()) {
        if (name == "timeAdjust") {
            if (!v.is_number()) bad(name, "is not a number");
            const double t = v.get<double>();
            // Written as a negated test so that a NaN would fail as well.
            if (!(std::abs(t) <= std::numeric_limits<float>::max())) bad(name, "is out of range");
            d.timeAdjust = static_cast<float>(t);
        } else if (name == "XP") {
            d.setXP(int32Of(name, v));
        } else if (name == "TotalPlayingTime") {
            d.setTotalPlayingTime(spanOf(name, v));
        } else if (name == "LastTotalPlayingTimeSinceLastSaveLoad") {
            d.setLastTotalPlayingTimeSinceLastSaveLoad(spanOf(name, v));
        } else if (name == "TotalTimeSpentInGameSinceLastSaveLoad") {
            d.setTotalTimeSpentInGameSinceLastSaveLoad(spanOf(name, v));
        } else if (name == "PilotLevel") {
            d.setPilotLevel(int32Of(name, v));
        } else if (name == "TotalCoin") {
            d.setTotalCoin(int32Of(name, v));
        } else if (name == "CarJson") {
            d.setCarJson(textOf(name, v));
        } else if (name == "WorldJson") {
            d.setWorldJson(textOf(name, v));
        } else if (name == "Version") {
            d.setVersion(textOf(name, v));
        } else if (name == "Dirty") {
            if (!v.is_boolean()) bad(name, "is not true or false");
            d.setDirty(v.get<bool>());
        }
    }
    return d;
}

// --- LevelProgress ---

LevelProgress::LevelProgress(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t i = 0;
    // split at single blanks, as the text form is written
    while (true) {
        std::size_t j = text.find(' ', i);
        pieces.push_back(text.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) break;
        i = j + 1;
    }
    auto readInt = [](const std::string& s, std::int32_t& out) {
        auto r = std::from_chars(s.data(), s.data() + s.size(), out);
        // The whole piece must be used up, so "12x" fails, as does a number too large for 32 bits.
        return r.ec == std::errc() && r.ptr == s.data() + s.size();
    };
    // Parsed into locals first: "LP 7 x" fails on the stars and must not leave a score of 7
    // behind.
    std::int32_t score = 0, stars = 0;
    if (pieces.size() != 3 || pieces[0] != "LP" || !readInt(pieces[1], score) || !readInt(pieces[2], stars)) {
        engine::Log::error("Failed to parse level progress from: " + text);
        return;
    }
    mScore = score;
    mStars = stars;
}

std::string LevelProgress::ToString() const {
    return "LP " + std::to_string(mScore) + " " + std::to_string(mStars);
}

// Score and stars rise independently: 500/1 merged with 300/3 becomes 500/3 and returns true,
// while equal values return false.
bool LevelProgress::MergeWith(const LevelProgress& other) {
    bool rose = false;
    if (other.mScore > mScore) {
        mScore = other.mScore;
        rose = true;
    }
    if (other.mStars > mStars) {
        mStars = other.mStars;
        rose = true;
    }
    return rose;
}

}  // namespace game
