/*
 * Turns a finished or running RaceOutcome into the banner's text and into the JSON members of the
 * report. The outcome is only read, never changed. ordered_json keeps keys in the order they are
 * inserted, so the sequence of assignments below is the sequence in the report.
 */
#include "game/race/RaceReport.h"

#include <cmath>
#include <cstdio>

#include "game/core/Strings.h"
#include "game/race/Timer.h"

namespace game {

// `success` is looked at only once `ended` is set, so a running race does not read as a failed
// one.
std::string bannerText(const RaceOutcome& o) {
    if (!o.ended) return {};
    return o.success ? "RACE FINISHED" : "RACE FAILED";
}

nlohmann::ordered_json raceOutcomeJson(const RaceOutcome& o) {
    nlohmann::ordered_json j;
    j["result"] = resultName(o);
    j["failure"] = failureName(o.failure);
    j["failureText"] = failureText(o.failure);
    j["banner"] = bannerText(o);
    j["clock"] = Timer::FormatClock(std::string(Strings::timerFormat), o.clockSeconds);
    j["clockSeconds"] = o.clockSeconds;
    j["timeLeft"] = o.timeLeft();
    j["raceSeconds"] = o.raceSeconds;
    j["gates"] = o.gatesPassed;
    j["gateCount"] = o.gateCount;
    j["gateSplits"] = o.gateSplits;
    j["checkpoints"] = o.checkpointsPassed;
    j["checkpointCount"] = o.checkpointCount;
    j["trapSpeeds"] = o.trapSpeeds;
    j["airTime"] = o.airTime;
    // Started as an explicit array so that a race without jumps gives [] and not null; the tank,
    // the bonus lines and the cars are started the same way.
    nlohmann::ordered_json jumps = nlohmann::ordered_json::array();
    float airborne = 0;
    for (auto& a : o.airJumps) {
        // Sums the unrounded times and rounds once at the end. Three jumps of 0.3334 s show as
        // about 0.333 each, yet the total comes out as 1.0, not 0.999.
        airborne += a.airborneSeconds;
        // Inner lists that each begin with a string make this an object with named members. Times
        // are rounded to thousandths, so 1.23456 becomes about 1.235.
        jumps.push_back({{"airborne", std::round(a.airborneSeconds * 1000.0f) / 1000.0f},
                         {"counted", std::round(a.countedSeconds * 1000.0f) / 1000.0f},
                         {"crashed", a.crashed},
                         {"credited", a.credited}});
    }
    j["airJumps"] = jumps;
    j["airborneSeconds"] = std::round(airborne * 1000.0f) / 1000.0f;
    j["nitroUsed"] = std::round(o.nitroUsed * 100.0f) / 100.0f;
    j["nitroSeconds"] = std::round(o.nitroSeconds * 100.0f) / 100.0f;
    j["nitroCapacity"] = o.nitroCapacity;
    nlohmann::ordered_json tank = nlohmann::ordered_json::array();
    // Each sample becomes a two-element array, time first, because a list of plain numbers is not
    // taken for an object.
    for (auto& [t, v] : o.nitroTank)
        tank.push_back({std::round(t * 100.0f) / 100.0f, std::round(v * 100.0f) / 100.0f});
    j["nitroTank"] = tank;
    j["propsBroken"] = o.propsBroken;
    nlohmann::ordered_json lines = nlohmann::ordered_json::object();
    // The header is the key, so headers have to differ: a repeated one would keep only the later
    // score.
    for (auto& line : o.bonusLines) lines[line.header] = line.score;
    j["bonusLines"] = lines;
    j["score"] = o.score;
    j["stars"] = o.stars;
    j["rank"] = o.rank;
    nlohmann::ordered_json cars = nlohmann::ordered_json::array();
    for (auto& c : o.cars) {
        nlohmann::ordered_json e;
        e["name"] = c.name;
        e["player"] = c.isPlayer;
        e["place"] = c.place;
        e["finished"] = c.finished;
        e["finishSeconds"] = c.finishSeconds;
        e["checkpoints"] = c.checkpointsPassed;
        e["trapSpeeds"] = c.trapSpeeds;
        e["slot"] = c.slot;
        // This key and trapTotal exist only for their own game type, so a reader of the report
        // must allow for their absence.
        if (o.gameType == GameTypes::AIRace) e["checkpoint"] = c.lastCheckpoint;
        if (o.gameType == GameTypes::SpeedTrap) e["trapTotal"] = c.trapTotal;
        e["aiLevel"] = c.aiLevel;
        e["topSpeed"] = std::round(c.topSpeed * 10.0f) / 10.0f;
        e["topSpeedReached"] = std::round(c.topSpeedReached * 10.0f) / 10.0f;
        e["contacts"] = c.contacts;
        e["longestStuck"] = std::round(c.longestStuck * 100.0f) / 100.0f;
        e["checkpointsSkipped"] = c.checkpointsSkipped;
        if (!c.isPlayer) {
            // the limiter's factor of the start top speed -> share of the race time at it
            nlohmann::ordered_json shares = nlohmann::ordered_json::object();
            for (auto& [factor, share] : c.topSpeedShares) {
                // Room for twelve characters before the point, then ".", two decimals and the
                // terminator. snprintf cuts a longer text instead of writing past the end.
                char key[16];
                std::snprintf(key, sizeof key, "%.2f", factor);
                // Factors are told apart by two decimals only: 0.899 and 0.901 both give the key
                // "0.90", and the later share replaces the earlier.
                shares[key] = std::round(share * 1000.0f) / 1000.0f;
            }
            e["limiterShare"] = shares;
        }
        cars.push_back(e);
    }
    j["cars"] = cars;
    return j;
}

}  // namespace game
