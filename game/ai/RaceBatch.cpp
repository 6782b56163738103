/*
 * Plans, runs and sums up series of automated races to measure how often each difficulty yields a
 * star. The planner expands game types, difficulties, pilot levels and seeds into a list; the
 * runner plays one entry in a freshly reset engine and condenses the session's outcome into a
 * result; the table function groups the results and holds their star shares against the target
 * bands. The engine is global state, so races have to run one after another within a process.
 */
#include "game/ai/RaceBatch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/ai/AIPerformanceTables.h"
#include "game/ai/RaceOpponents.h"
#include "game/race/RaceSession.h"

namespace game {

const std::vector<StarBand>& starBands() {
    static const std::vector<StarBand> bands{
        {Difficulty::Normal, 80, 100}, {Difficulty::Hard, 40, 80}, {Difficulty::Challenging, 10, 50}};
    return bands;
}

// The seed picks the track: with two tracks and n = 3, seeds 1, 2, 3 run on the first, second and
// first track. One game type then gives 3 difficulties x 3 levels x 3 seeds = 27 races.
std::vector<BatchRace> batchRaces(int n, const std::vector<std::string>& tracks,
                                  const std::vector<GameTypes>& gameTypes) {
    std::vector<BatchRace> out;
    // Without this the modulo below would divide by zero.
    if (tracks.empty()) return out;
    for (GameTypes g : gameTypes)
        for (const auto& band : starBands())
            for (int level : {1, 10, 20})
                for (int s = 1; s <= n; ++s)
                    out.push_back({tracks[static_cast<std::size_t>(s - 1) % tracks.size()], g,
                                   band.difficulty, level, static_cast<std::uint32_t>(s)});
    return out;
}

namespace {
// The engine's reset forgets the start-up choices; a batch keeps them from race to race.
void resetEngine() {
    const bool headless = engine::Application::isHeadless();
    // Held as an own copy, so the path survives the reset.
    const std::string data = engine::Application::persistentDataPath();
    engine::Engine::reset();
    engine::Application::setHeadless(headless);
    engine::Application::setPersistentDataPath(data);
}
}  // namespace

// Plays the race in a tight loop of fixed steps of dt, so simulated time does not depend on how
// fast the machine is.
BatchRaceResult runBatchRace(const BatchRace& race, float dt, double limit) {
    resetEngine();
    RaceOptions o;
    o.track = race.track;
    o.gameType = race.gameType;
    o.difficulty = race.difficulty;
    o.car = 0;  // the starting car
    o.pilotLevel = race.pilotLevel;
    o.autopilot = true;
    o.seed = race.seed;
    // The returned table is dropped; the call is here for its exceptions. The opponent installer
    // catches and logs the same errors, which would let a batch race run without its opponents, so
    // bad data has to stop the race here.
    AITrackTables::load(race.track).forGameType(race.gameType);
    o.aiLevelCap = worldAILevelCap(race.track);
    BatchRaceResult r;
    r.race = race;
    {
        // Must come before the session starts, so that the installer is registered when the track
        // scene is built.
        installOpponents();
        RaceSession session(o);
        std::string error;
        if (!session.start(error)) throw std::runtime_error(error);
        auto t0 = std::chrono::steady_clock::now();
        while (!session.finished() && engine::Time::timeAsDouble() < limit) engine::Engine::step(dt);
        // Wall time covers the stepping loop alone, not the loading before it.
        r.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        r.simulated = engine::Time::timeAsDouble();
        session.collect();
        const auto& res = session.outcome();
        // A race cut off by the limit is labelled a timeout instead of taking the session's result
        // name.
        r.outcome = session.finished() ? resultName(res) : "timeout";
        r.stars = res.stars;
        r.rank = res.rank;
        r.cars = static_cast<int>(res.cars.size());
        for (const auto& c : res.cars) {
            r.longestStuck = std::max(r.longestStuck, c.longestStuck);
            r.checkpointsSkipped += c.checkpointsSkipped;
            r.contacts.push_back(c.contacts);
            // A car counts as limited if it spent time at a factor other than 1. Shares of 0.7 at
            // 1.0 and 0.3 at 0.8 count; a factor listed with share 0 does not. The tolerance
            // absorbs float rounding.
            bool limited = false;
            for (auto& [factor, share] : c.topSpeedShares)
                limited = limited || (std::abs(factor - 1.0f) > 1e-3f && share > 0);
            r.limitedCars += limited ? 1 : 0;
        }
    }
    // Runs after the block above has destroyed the session, so the session never outlives the
    // engine state it used.
    resetEngine();
    return r;
}

std::string BatchRaceResult::toJson() const {
    std::string c;
    // The comma goes before every element but the first, so 2, 0, 5 becomes "2,0,5" and no
    // contacts gives an empty array.
    for (std::size_t i = 0; i < contacts.size(); ++i) c += (i ? "," : "") + std::to_string(contacts[i]);
    char buf[768];
    // Strings go in without JSON escaping, which suits the track names that AITrackTables::load
    // accepts. The temporary strings live until the call returns, so their c_str pointers stay
    // valid.
    std::snprintf(
        buf, sizeof buf,
        "{\"track\":\"%s\",\"gameType\":\"%s\",\"difficulty\":\"%s\",\"pilotLevel\":%d,\"seed\":%u,"
        "\"result\":\"%s\",\"stars\":%d,\"rank\":%d,\"cars\":%d,\"longestStuck\":%.2f,"
        "\"checkpointsSkipped\":%d,\"contacts\":[%s],\"limitedCars\":%d,\"simulated\":%.1f,\"wall\":%.3f}",
        race.track.c_str(), std::string(enumName(race.gameType)).c_str(),
        std::string(enumName(race.difficulty)).c_str(), race.pilotLevel, race.seed, outcome.c_str(), stars,
        rank, cars, longestStuck, checkpointsSkipped, c.c_str(), limitedCars, simulated, wall);
    return buf;
}

std::string batchTable(const std::vector<BatchRaceResult>& results, bool& allPass) {
    struct Count {
        int starred = 0, total = 0;
        float share() const {
            // An empty count gives 0 instead of dividing by zero.
            return total ? 100.0f * static_cast<float>(starred) / static_cast<float>(total) : 0;
        }
    };
    std::map<std::tuple<int, int, int>, Count> cells;  // game type, difficulty, level (0 = all)
    std::map<int, Count> bandTotals;
    // Keeps game types in the order they first appear in the results, which becomes the row order.
    std::vector<int> types;
    for (const auto& r : results) {
        int g = toInt(r.race.gameType), d = toInt(r.race.difficulty);
        if (std::find(types.begin(), types.end(), g) == types.end()) types.push_back(g);
        // Each race is counted twice, in its own level's cell and in the cell of level 0, which
        // serves as the "all" column.
        for (int level : {r.race.pilotLevel, 0}) {
            auto& c = cells[{g, d, level}];
            c.total++;
            c.starred += r.stars > 0 ? 1 : 0;
        }
        bandTotals[d].total++;
        bandTotals[d].starred += r.stars > 0 ? 1 : 0;
    }
    // The small margin keeps a share on the edge inside the band despite float rounding: 4 of 5
    // races is 80 % and meets a lower bound of 80.
    auto within = [](const StarBand& b, float share) {
        return share >= b.low - 1e-3f && share <= b.high + 1e-3f;
    };
    std::string out = "game type      difficulty   band        level 1   level 10  level 20  all\n";
    allPass = true;
    char line[256];
    for (int g : types)
        for (const auto& b : starBands()) {
            int d = toInt(b.difficulty);
            // A difficulty that was not run gets no row and leaves allPass as it is.
            if (!cells.count({g, d, 0})) continue;
            std::snprintf(line, sizeof line, "%-14s %-12s %3.0f-%-3.0f %%  ",
                          std::string(enumName(static_cast<GameTypes>(g))).c_str(),
                          std::string(enumName(b.difficulty)).c_str(), b.low, b.high);
            out += line;
            for (int level : {1, 10, 20, 0}) {
                auto it = cells.find({g, d, level});
                if (it == cells.end()) {
                    out += "   -      ";
                    continue;
                }
                std::snprintf(line, sizeof line, "%4.0f %%    ", it->second.share());
                out += line;
            }
            // The verdict uses the share over all levels; the level columns are for information.
            // On Normal, 10 races per level with 100, 90 and 50 % give 24 of 30 = 80 %, a pass.
            bool pass = within(b, cells[{g, d, 0}].share());
            allPass = allPass && pass;
            out += pass ? "PASS\n" : "FAIL\n";
        }
    // how the pack raced, per track: touches per car per race, the longest a car stood stuck,
    // checkpoints missed, races that did not end
    std::map<std::string, std::vector<int>> contacts;
    std::map<std::string, float> stuck;
    std::map<std::string, int> skipped, unfinished, races, limiterRaces, limiterActed;
    for (const auto& r : results) {
        // the limiter runs in the AI Race on Normal and Hard
        if (r.race.gameType == GameTypes::AIRace && r.race.difficulty != Difficulty::Challenging) {
            limiterRaces[r.race.track]++;
            limiterActed[r.race.track] += r.limitedCars > 0 ? 1 : 0;
        }
        auto& c = contacts[r.race.track];
        c.insert(c.end(), r.contacts.begin(), r.contacts.end());
        stuck[r.race.track] = std::max(stuck[r.race.track], r.longestStuck);
        skipped[r.race.track] += r.checkpointsSkipped;
        // Any outcome but finished or failed, such as timeout, counts as not ended.
        unfinished[r.race.track] += r.outcome == "finished" || r.outcome == "failed" ? 0 : 1;
        races[r.race.track]++;
    }
    for (auto& [track, c] : contacts) {
        // Sorting serves both the median and the maximum, which is then the last element. For 1,
        // 3, 4, 8 the median is 3.5, for 1, 3, 8 it is 3.
        std::sort(c.begin(), c.end());
        double median = c.empty()      ? 0.0
                        : c.size() % 2 ? c[c.size() / 2]
                                       : 0.5 * (c[c.size() / 2 - 1] + c[c.size() / 2]);
        std::snprintf(
            line, sizeof line,
            "%-12s %d races: car-to-car contacts per car median %.1f, max %d; longest stuck %.1f s; "
            "checkpoints skipped %d; not ended %d",
            track.c_str(), races[track], median, c.empty() ? 0 : c.back(), stuck[track], skipped[track],
            unfinished[track]);
        out += line;
        // Tracks without a Normal or Hard AI Race have no entry to report, so the limiter part is
        // left out.
        if (limiterRaces[track] > 0) {
            std::snprintf(line, sizeof line, "; limiter acted in %d of %d", limiterActed[track],
                          limiterRaces[track]);
            out += line;
        }
        out += "\n";
    }
    // These totals pool all game types and levels of a difficulty. They count toward allPass
    // beside the rows, so one game type outside its band fails the batch even when the pooled
    // share is inside.
    for (const auto& b : starBands()) {
        auto it = bandTotals.find(toInt(b.difficulty));
        if (it == bandTotals.end()) continue;
        bool pass = within(b, it->second.share());
        allPass = allPass && pass;
        std::snprintf(line, sizeof line,
                      "band %-12s %3.0f-%-3.0f %%: %d of %d races with a star = %.0f %%  %s\n",
                      std::string(enumName(b.difficulty)).c_str(), b.low, b.high, it->second.starred,
                      it->second.total, it->second.share(), pass ? "PASS" : "FAIL");
        out += line;
    }
    return out;
}

}  // namespace game
