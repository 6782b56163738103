/*
 * Loads the game-services ids from the settings into one cached GameIds. The first get() reads
 * them and later calls return the same object, until ResetStatics empties the cache and the next
 * get() reads again. Reading is lenient: an entry of the wrong type is left out or stays at its
 * default, without an error.
 */
#include "game/data/GameIds.h"

#include <optional>

#include "engine/core/Engine.h"
#include "game/core/Settings.h"

namespace game {

namespace {
// The reset function is registered on first use, and the flag keeps later calls from registering
// it again.
std::optional<GameIds>& cached() {
    static std::optional<GameIds> ids;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction(&GameIds::ResetStatics);
    }
    return ids;
}

std::string str(const nlohmann::json& j, const char* key) {
    if (j.is_object() && j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
    return {};
}

GameIds read(const nlohmann::json& s) {
    GameIds ids;
    if (!s.is_object()) return ids;
    // An empty or missing name must not overwrite the default set in the struct.
    if (auto n = str(s, "localPlayerName"); !n.empty()) ids.localPlayerName = n;
    if (auto f = str(s, "databaseFile"); !f.empty()) ids.databaseFile = f;
    // Stands in for absent sections; it is a named local because the references a and l may point
    // to it until the end of the function.
    const nlohmann::json empty = nlohmann::json::object();
    const auto& a = s.contains("achievements") ? s["achievements"] : empty;
    auto& A = ids.achievements;
    // Pairs each setting name with its field. The table fills the fields here and resolves names
    // for PilotLevels below, so the filling has to come first.
    const std::pair<const char*, std::string*> named[] = {
        {"MaxingOut", &A.MaxingOut},     {"LEGENDARY", &A.LEGENDARY},       {"AllTheStars", &A.AllTheStars},
        {"AllTheCars", &A.AllTheCars},   {"ReachLevel5", &A.ReachLevel5},   {"ReachLevel10", &A.ReachLevel10},
        {"ReachLevel20", &A.ReachLevel20}, {"Wellcome", &A.Wellcome}, {"RevealAchievement", &A.RevealAchievement}};
    for (auto& [key, field] : named) *field = str(a, key);
    // Entries of another type are dropped without a gap, so the ones after them move up.
    if (a.is_object() && a.contains("RaceComplete") && a["RaceComplete"].is_array())
        for (auto& v : a["RaceComplete"])
            if (v.is_string()) A.RaceComplete.push_back(v.get<std::string>());
    if (a.is_object() && a.contains("RaceCompleteValues") && a["RaceCompleteValues"].is_array())
        for (auto& v : a["RaceCompleteValues"])
            if (v.is_number_integer()) A.RaceCompleteValues.push_back(v.get<int>());
    if (a.is_object() && a.contains("PilotLevels") && a["PilotLevels"].is_object())
        for (auto& [level, v] : a["PilotLevels"].items()) {
            if (!v.is_string()) continue;
            int lv = 0;
            try {
                // stoi throws for a key that does not start with a number or does not fit an int;
                // that entry alone is skipped.
                lv = std::stoi(level);
            } catch (...) {
                continue;
            }
            // an entry names another achievement setting ("ReachLevel5") or holds an id itself
            std::string id = v.get<std::string>();
            // {"5": "ReachLevel5"} stores the id held in A.ReachLevel5 under level 5; a text that
            // matches no name is kept as the id.
            for (auto& [key, field] : named)
                if (id == key) id = *field;
            A.PilotLevels[lv] = id;
        }
    if (s.contains("achievementTitles") && s["achievementTitles"].is_object())
        for (auto& [id, t] : s["achievementTitles"].items())
            if (t.is_string()) A.titles[id] = t.get<std::string>();
    const auto& l = s.contains("leaderboards") ? s["leaderboards"] : empty;
    ids.leaderboards.TotalScore = str(l, "TotalScore");
    if (l.is_object() && l.contains("LeaderboardDict") && l["LeaderboardDict"].is_object())
        for (auto& [name, id] : l["LeaderboardDict"].items())
            if (id.is_string()) ids.leaderboards.LeaderboardDict[name] = id.get<std::string>();
    if (s.contains("quests") && s["quests"].is_object())
        for (auto& [name, id] : s["quests"].items())
            if (id.is_string()) ids.quests[name] = id.get<std::string>();
    return ids;
}
}  // namespace

const GameIds& GameIds::get() {
    auto& c = cached();
    if (!c) c = read(Settings::at("gameServices"));
    return *c;
}

// Destroys the cached object, so a reference obtained from get() must not be used after this.
void GameIds::ResetStatics() {
    cached().reset();
}

}  // namespace game
