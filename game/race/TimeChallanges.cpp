#include "game/race/TimeChallanges.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Application.h"

namespace game {

namespace {
std::vector<float> readList(const nlohmann::json& j, const std::string& path, const std::string& field) {
    if (!j.contains(field) || !j[field].is_array())
        throw std::runtime_error(path + ": field '" + field + "' missing or not a list");
    std::vector<float> out;
    for (auto& v : j[field]) {
        if (!v.is_number() || v.get<double>() <= 0)
            throw std::runtime_error(path + ": field '" + field + "' must hold positive numbers of seconds");
        out.push_back(v.get<float>());
    }
    return out;
}
}  // namespace

std::vector<TimeChallanges> loadGateTimesFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error(path + ": cannot open the gate-time table");
    nlohmann::json j;
    try {
        in >> j;
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": not valid JSON (" + e.what() + ")");
    }
    if (!j.contains("timeChallanges") || !j["timeChallanges"].is_array())
        throw std::runtime_error(path + ": field 'timeChallanges' missing or not a list");
    std::vector<TimeChallanges> out;
    int i = 0;
    for (auto& t : j["timeChallanges"]) {
        std::string where = "timeChallanges[" + std::to_string(i++) + "]";
        if (!t.is_object()) throw std::runtime_error(path + ": " + where + " is not an object");
        TimeChallanges tc;
        auto d = t.contains("dificulty") && t["dificulty"].is_string()
                     ? parseEnum<Difficulty>(t["dificulty"].get<std::string>())
                     : std::nullopt;
        if (!d)
            throw std::runtime_error(path + ": field '" + where +
                                     ".dificulty' must be Normal, Hard or Challenging");
        tc.dificulty = *d;
        tc.gateTimesForLevel1 = readList(t, path, "gateTimesForLevel1");
        tc.gateTimesForLevel10 = readList(t, path, "gateTimesForLevel10");
        tc.gateTimesForLevel20 = readList(t, path, "gateTimesForLevel20");
        if (tc.gateTimesForLevel10.size() != tc.gateTimesForLevel1.size() ||
            tc.gateTimesForLevel20.size() != tc.gateTimesForLevel1.size())
            throw std::runtime_error(path + ": field '" + where + "' lists of different lengths");
        out.push_back(std::move(tc));
    }
    return out;
}

std::vector<TimeChallanges> loadGateTimes(const std::string& trackName) {
    // the name comes from the command line or the world data: a name, never a path
    if (trackName.empty() || trackName.find_first_of("/\\") != std::string::npos ||
        trackName.find("..") != std::string::npos)
        throw std::runtime_error("gate-time table: '" + trackName + "' is not a track name");
    return loadGateTimesFile(engine::Application::contentPath() + "/gatetimes/" + trackName + ".json");
}

}  // namespace game
