/*
 * Turns the worlds design file into a tree of worlds, tracks and game types, and numbers that tree
 * by position. Loading from disk and parsing from text share one reader, which checks each field
 * as it goes and reports a problem under the file's label. The reader leaves the runtime indexes
 * and the level caps of the game types unset; they are filled in by a separate pass over the
 * component's own list, which has to run again if that list is replaced.
 */
#include "game/data/WorldContainer.h"

#include <array>

#include "game/core/DesignData.h"
#include "game/core/GameConstants.h"

namespace game {

using design::JsonReader;

namespace {
// The position in this table is the enum's value, since names are cast to the enum by index and
// back. "Canal_1" stands at position 11 and so must remain LeaderboardNamesEnum::Canal_1 = 11; a
// new entry has to be added to both in the same place.
constexpr std::array<std::string_view, 13> kLeaderboards = {
    "RacePark_1", "RacePark_2", "RacePark_3", "LakeShore_1", "LakeShore_2", "LakeShore_3", "Desert_1",
    "Desert_2",   "Desert_3",   "Airport_1",  "Airport_2",   "Canal_1",     "Canal_2",
};

std::vector<World> read(const design::json& root, const std::string& label) {
    if (!root.is_object()) design::fail(label, "(top): expected an object");
    JsonReader r(label, root, "", design::FieldNames::Bare);
    std::vector<World> out;
    for (auto& w : r.array("worlds", true)) {
        World world;
        world.worldName = w.nonEmptyText("worldName");
        world.starsToUnlock = w.integer("starsToUnlock", 0, INT32_MAX);
        world.aiLevelCap = w.integer("aiLevelCap", 1, GameConstants::maxLevel);
        world.background = w.text("background", world.background);
        // The level requirement is optional; without it the World keeps its default of 0.
        if (w.has("unlockAtLevel"))
            world.prerequirements.unlockAtLevel = w.integer("unlockAtLevel", 0, GameConstants::maxLevel);
        for (auto& t : w.array("tracks", true)) {
            Track track;
            track.trackName = t.nonEmptyText("trackName");
            track.sceneNameToLoad = t.nonEmptyText("sceneNameToLoad");
            track.miniMap = t.text("miniMap", track.miniMap);
            track.trackBannerSprite = t.text("trackBannerSprite", track.trackBannerSprite);
            // An absent block keeps the default coordinates. Once it is present, only the rotation
            // may be left out.
            if (t.has("miniMapCoordinates")) {
                auto m = t.object("miniMapCoordinates");
                auto& c = track.miniMapCoordinates;
                c.x = m.number("x");
                c.y = m.number("y");
                c.rotation = m.number("rotation", 0.0f);
                c.width = m.positive("width");
                c.height = m.positive("height");
            }
            track.lengthKm = t.number("lengthKm");
            // Written as a negated comparison so that NaN would be refused along with negative
            // lengths.
            if (!(track.lengthKm >= 0)) t.fail("lengthKm", "must not be negative");
            const std::string lb = t.text("leaderboardName");
            bool found = false;
            for (std::size_t k = 0; k < kLeaderboards.size(); ++k)
                if (kLeaderboards[k] == lb) {
                    track.leaderboardName = static_cast<LeaderboardNamesEnum>(k);
                    found = true;
                }
            // A new Track already holds RacePark_1, so without this check a misspelt name would
            // quietly send its times to that leaderboard.
            if (!found) t.fail("leaderboardName", "no leaderboard is named \"" + lb + "\"");
            for (auto& g : t.array("gameTypes", true)) {
                GameType gt;
                const std::string kind = g.text("gameType");
                const std::string diff = g.text("difficulty");
                auto kv = parseEnum<GameTypes>(kind);
                if (!kv)
                    g.fail("gameType", "expected TimeChallange, SpeedTrap or AIRace, not \"" + kind + "\"");
                auto dv = parseEnum<Difficulty>(diff);
                if (!dv) g.fail("difficulty", "expected Normal, Hard or Challenging, not \"" + diff + "\"");
                // Dereferencing is valid only because fail throws for an unknown name and never
                // returns here.
                gt.gameType = *kv;
                gt.difficulty = *dv;
                track.gameTypeContainer.push_back(gt);
            }
            world.trackContainer.push_back(std::move(track));
        }
        out.push_back(std::move(world));
    }
    return out;
}
}  // namespace

// A value outside the table gives an empty view. A negative one turns into a huge unsigned index
// and is caught by the same test.
std::string_view leaderboardName(LeaderboardNamesEnum v) {
    auto i = static_cast<std::size_t>(v);
    return i < kLeaderboards.size() ? kLeaderboards[i] : std::string_view{};
}

// Overwrites each index with the current list position, so it can be repeated after the lists
// change. The first game type of the third track in the second world gets 1, 2, 0.
void WorldContainer::SetWorldIndexes() {
    for (std::size_t i = 0; i < worldContainer.size(); ++i) {
        World& w = worldContainer[i];
        w.worldIndex = static_cast<int>(i);
        for (std::size_t j = 0; j < w.trackContainer.size(); ++j) {
            Track& t = w.trackContainer[j];
            t.worldIndex = static_cast<int>(i);
            t.trackIndex = static_cast<int>(j);
            for (std::size_t k = 0; k < t.gameTypeContainer.size(); ++k) {
                GameType& g = t.gameTypeContainer[k];
                g.worldIndex = static_cast<int>(i);
                g.trackIndex = static_cast<int>(j);
                g.gameTypeIndex = static_cast<int>(k);
                // The cap is set per world in the design; each game type gets a copy, which goes
                // stale if the world's cap changes later.
                g.AILevelCap(w.AILevelCap());
            }
        }
    }
}

std::vector<World> WorldContainer::LoadDesign(const std::string& contentDir) {
    return read(design::readFile(contentDir + "/" + kFile, kFile), kFile);
}

std::vector<World> WorldContainer::ParseDesign(const std::string& jsonText, const std::string& label) {
    return read(design::parse(jsonText, label), label);
}

}  // namespace game
