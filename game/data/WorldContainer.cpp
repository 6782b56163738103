#include "game/data/WorldContainer.h"

#include <array>

#include "game/core/GameConstants.h"
#include "game/data/DesignData.h"

namespace game {

using design::json;

namespace {
constexpr std::array<std::string_view, 13> kLeaderboards = {
    "RacePark_1", "RacePark_2", "RacePark_3", "LakeShore_1", "LakeShore_2", "LakeShore_3", "Desert_1",
    "Desert_2",   "Desert_3",   "Airport_1",  "Airport_2",   "Canal_1",     "Canal_2",
};

std::vector<World> read(const json& root, const std::string& label) {
    design::Reader r{label};
    r.object(root, "(top)");
    std::vector<World> out;
    const auto& worlds = r.array(r.member(root, "worlds", ""), "worlds");
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        const std::string p = "worlds[" + std::to_string(i) + "]";
        const json& w = r.object(worlds[i], p);
        World world;
        world.worldName = r.text(r.member(w, "worldName", p), p + ".worldName", false);
        world.starsToUnlock = r.int32(r.member(w, "starsToUnlock", p), p + ".starsToUnlock", 0);
        world.aiLevelCap =
            r.int32(r.member(w, "aiLevelCap", p), p + ".aiLevelCap", 1, GameConstants::maxLevel);
        if (auto* b = r.optional(w, "background")) world.background = r.text(*b, p + ".background");
        if (auto* l = r.optional(w, "unlockAtLevel"))
            world.prerequirements.unlockAtLevel =
                r.int32(*l, p + ".unlockAtLevel", 0, GameConstants::maxLevel);
        const auto& tracks = r.array(r.member(w, "tracks", p), p + ".tracks");
        for (std::size_t j = 0; j < tracks.size(); ++j) {
            const std::string tp = p + ".tracks[" + std::to_string(j) + "]";
            const json& t = r.object(tracks[j], tp);
            Track track;
            track.trackName = r.text(r.member(t, "trackName", tp), tp + ".trackName", false);
            track.sceneNameToLoad =
                r.text(r.member(t, "sceneNameToLoad", tp), tp + ".sceneNameToLoad", false);
            if (auto* m = r.optional(t, "miniMap")) track.miniMap = r.text(*m, tp + ".miniMap");
            if (auto* b = r.optional(t, "trackBannerSprite"))
                track.trackBannerSprite = r.text(*b, tp + ".trackBannerSprite");
            track.lengthKm = r.number(r.member(t, "lengthKm", tp), tp + ".lengthKm");
            if (!(track.lengthKm >= 0)) r.fail(tp + ".lengthKm", "must not be negative");
            const std::string lb = r.text(r.member(t, "leaderboardName", tp), tp + ".leaderboardName");
            bool found = false;
            for (std::size_t k = 0; k < kLeaderboards.size(); ++k)
                if (kLeaderboards[k] == lb) {
                    track.leaderboardName = static_cast<LeaderboardNamesEnum>(k);
                    found = true;
                }
            if (!found) r.fail(tp + ".leaderboardName", "no leaderboard is named \"" + lb + "\"");
            const auto& types = r.array(r.member(t, "gameTypes", tp), tp + ".gameTypes");
            for (std::size_t k = 0; k < types.size(); ++k) {
                const std::string gp = tp + ".gameTypes[" + std::to_string(k) + "]";
                const json& g = r.object(types[k], gp);
                GameType gt;
                const std::string kind = r.text(r.member(g, "gameType", gp), gp + ".gameType");
                const std::string diff = r.text(r.member(g, "difficulty", gp), gp + ".difficulty");
                auto kv = parseEnum<GameTypes>(kind);
                if (!kv)
                    r.fail(gp + ".gameType",
                           "expected TimeChallange, SpeedTrap or AIRace, not \"" + kind + "\"");
                auto dv = parseEnum<Difficulty>(diff);
                if (!dv)
                    r.fail(gp + ".difficulty", "expected Normal, Hard or Challenging, not \"" + diff + "\"");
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

std::string_view leaderboardName(LeaderboardNamesEnum v) {
    auto i = static_cast<std::size_t>(v);
    return i < kLeaderboards.size() ? kLeaderboards[i] : std::string_view{};
}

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
                g.AILevelCap(w.AILevelCap());
            }
        }
    }
}

std::vector<World> WorldContainer::LoadDesign(const std::string& contentDir) {
    return read(design::readFile(contentDir + "/" + kFile, kFile), kFile);
}

std::vector<World> WorldContainer::ParseDesign(const std::string& jsonText, const std::string& label) {
    json root;
    try {
        root = json::parse(jsonText);
    } catch (const json::parse_error& e) {
        throw design::DesignDataError(label + ": not valid JSON (" + e.what() + ")");
    }
    return read(root, label);
}

}  // namespace game
