/*
 * Reads a track's gate-time tables from JSON into one record per difficulty, each with three lists
 * of seconds. Both loaders hand the parsed document and a label to read(), which checks the
 * entries as it goes, so a caller gets the complete set or an exception. The label only serves the
 * error messages, to name the file at fault.
 */
#include "game/race/TimeChallanges.h"

#include "game/core/DesignData.h"

namespace game {

namespace {
std::vector<float> readList(const JsonReader& t, const std::string& key) {
    auto out = t.numbers(key, true);
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] <= 0) t.fail(key + "[" + std::to_string(i) + "]", "must be a positive number of seconds");
    return out;
}

std::vector<TimeChallanges> read(const design::json& j, const std::string& label) {
    JsonReader r(label, j);
    std::vector<TimeChallanges> out;
    for (auto& t : r.array("timeChallanges", true)) {
        TimeChallanges tc;
        auto d = t.has("dificulty") && t.json()["dificulty"].is_string()
                     ? parseEnum<Difficulty>(t.json()["dificulty"].get<std::string>())
                     : std::nullopt;
        // A missing, non-string or unknown value all arrive here as nullopt, so this one test
        // covers the three cases; it has to come before *d is read.
        if (!d)
            design::fail(label, "field '" + t.field("dificulty") + "' must be Normal, Hard or Challenging");
        tc.dificulty = *d;
        tc.gateTimesForLevel1 = readList(t, "gateTimesForLevel1");
        tc.gateTimesForLevel10 = readList(t, "gateTimesForLevel10");
        tc.gateTimesForLevel20 = readList(t, "gateTimesForLevel20");
        // Index i means the same gate in all three lists, so lengths of 12, 12 and 11 are
        // rejected. out.size() is the index of the entry being read, as it is pushed only
        // afterwards.
        if (tc.gateTimesForLevel10.size() != tc.gateTimesForLevel1.size() ||
            tc.gateTimesForLevel20.size() != tc.gateTimesForLevel1.size())
            r.fail("timeChallanges[" + std::to_string(out.size()) + "]", "lists of different lengths");
        out.push_back(std::move(tc));
    }
    return out;
}
}  // namespace

std::vector<TimeChallanges> loadGateTimesFile(const std::string& path) {
    return read(design::readFile(path, path), path);
}

std::vector<TimeChallanges> loadGateTimes(const std::string& trackName) {
    // the name comes from the command line or the world data: a name, never a path
    if (trackName.empty() || trackName.find_first_of("/\\") != std::string::npos ||
        trackName.find("..") != std::string::npos)
        throw design::DesignDataError("gate-time table: '" + trackName + "' is not a track name");
    const std::string relative = "gatetimes/" + trackName + ".json";
    return read(design::readContent(relative), "content/" + relative);
}

}  // namespace game
