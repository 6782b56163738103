/*
 * Turns a track's AI JSON into checked tables, so that race code can index levels by position
 * without testing them again. Loading by name checks the name, reads the file and hands its text
 * to the parser, which validates the car list and then both level lists of each game type present.
 * Failures surface as ContentError. The world level cap is a separate look-up in the worlds design
 * data.
 */
#include "game/ai/AIPerformanceTables.h"

#include <algorithm>

#include "game/content/CarTemplates.h"
#include "game/core/DesignData.h"
#include "game/core/GameConstants.h"
#include "game/data/WorldContainer.h"

namespace game {

namespace {

// Reads one difficulty's list, in file order; that order decides which AI level an entry serves.
std::vector<AICarLevelPerformances> readLevels(const JsonReader& r, const std::string& key) {
    std::vector<AICarLevelPerformances> levels;
    auto entries = r.array(key, true);
    // Too few entries is an error, while extra ones pass this test. It also guarantees that the
    // front() calls in parse have an entry to return.
    if (static_cast<int>(entries.size()) < GameConstants::maxLevel)
        r.fail(key, "holds " + std::to_string(entries.size()) + " levels, every level from 1 to " +
                        std::to_string(GameConstants::maxLevel) + " needs one");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& e = entries[i];
        AICarLevelPerformances level;
        level.level = e.integer("level", 1, GameConstants::maxLevel);
        bool control = false;
        for (auto& p : e.array("AICarPerformances", true)) {
            auto type = parseEnum<tuneTypeEnum>(p.text("performanceType"));
            // The dereference below relies on fail not returning.
            if (!type)
                p.fail("performanceType", "is not a tuning type (Engine, Transmision, Brake, Control)");
            AICarPerformance perf{*type, p.positive("value")};
            control = control || perf.performanceType == tuneTypeEnum::Control;
            level.AICarPerformances.push_back(perf);
        }
        // applyAILevel returns the wheels only through a Control entry, so a level without one
        // would leave its caller with an empty list.
        if (!control) e.fail("AICarPerformances", "has no Control value");
        // The first level has nothing to be compared with and becomes the pattern. If it lists
        // Engine, Brake, Control, a later Brake, Engine, Control is refused although it holds the
        // same types.
        if (!levels.empty()) {
            const auto& first = levels.front().AICarPerformances;
            bool same = first.size() == level.AICarPerformances.size();
            for (std::size_t j = 0; same && j < first.size(); ++j)
                same = first[j].performanceType == level.AICarPerformances[j].performanceType;
            if (!same) e.fail("AICarPerformances", "does not list the first level's types in its order");
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace

AITrackTables AITrackTables::parse(const std::string& text, const std::string& track) {
    const std::string label = "content/ai/" + track + ".json";
    design::json root = design::parse(text, label);
    JsonReader r(label, root);
    AITrackTables t;
    t.track = r.ownName(track);
    const auto shipped = content::CarDesign::shippedCars();
    auto cars = r.array("aiCars", true);
    if (cars.size() > 4)
        r.fail("aiCars", "names " + std::to_string(cars.size()) + " cars, the grid has 4 slots");
    // The elements are plain strings, so they are taken from the raw JSON; the reader array above
    // serves for the count.
    const auto& list = r.json().at("aiCars");
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i].is_string()) r.fail("aiCars", "expects car names");
        std::string name = list[i].get<std::string>();
        if (std::find(shipped.begin(), shipped.end(), name) == shipped.end())
            r.fail("aiCars", "names '" + name + "', which is not a shipped car");
        t.aiCars.push_back(name);
    }
    auto types = r.object("gameTypes");
    // A game type absent from the file is skipped here, and forGameType reports it when a race
    // asks for it. Keys other than these three are not read.
    for (GameTypes g : {GameTypes::TimeChallange, GameTypes::SpeedTrap, GameTypes::AIRace}) {
        std::string name(enumName(g));
        if (!types.has(name)) continue;
        auto tables = types.object(name);
        AIPerformanceTable table{readLevels(tables, "aiCarPerformances_NORMAL"),
                                 readLevels(tables, "aiCarPerformances_HARD")};
        // Within each list readLevels has already matched every level to the first, so comparing
        // the two first levels covers both lists in full.
        const auto& a = table.normal.front().AICarPerformances;
        const auto& b = table.hard.front().AICarPerformances;
        bool same = a.size() == b.size();
        for (std::size_t j = 0; same && j < a.size(); ++j)
            same = a[j].performanceType == b[j].performanceType;
        if (!same)
            tables.fail("aiCarPerformances_HARD", "does not list the Normal table's types in its order");
        t.gameTypes[g] = std::move(table);
    }
    return t;
}

AITrackTables AITrackTables::load(const std::string& track) {
    // names come from the command line: keep them to plain file names
    if (track.empty() ||
        track.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-") !=
            std::string::npos)
        throw ContentError("track name '" + track + "' is not a track name (letters, digits, _ and - only)");
    design::ContentFile f("ai/" + track + ".json");
    // The root is written back to text so that loading from a file goes through the same checks as
    // parsing a string.
    return parse(f.root.dump(), track);
}

// The reference points into this object's map, so it must not outlive the AITrackTables it came
// from.
const AIPerformanceTable& AITrackTables::forGameType(GameTypes type) const {
    auto it = gameTypes.find(type);
    if (it == gameTypes.end())
        throw ContentError("content/ai/" + track + ".json: field 'gameTypes." + std::string(enumName(type)) +
                           "': missing; the track offers this game type");
    return it->second;
}

int worldAILevelCap(const std::string& track) {
    // The worlds design is loaded on every call, and the first world that lists the scene name
    // wins.
    for (const auto& world : WorldContainer::LoadDesign(design::contentDirectory()))
        for (const auto& t : world.trackContainer)
            if (t.sceneNameToLoad == track) return world.aiLevelCap;
    return GameConstants::maxLevel;
}

}  // namespace game
