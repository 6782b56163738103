#include "game/script/GameSteps.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/ai/AIPerformanceTables.h"
#include "game/ai/RaceOpponents.h"
#include "game/core/Enums.h"
#include "game/data/GameProgress.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/RaceReport.h"
#include "game/race/RaceSession.h"
#include "game/race/TrackContent.h"

namespace game::script {

namespace {

bool wholeNumber(const std::string& s, int lo, int hi, int& out) {
    try {
        std::size_t used = 0;
        out = std::stoi(s, &used);
        return used == s.size() && out >= lo && out <= hi;
    } catch (...) {
        return false;
    }
}

bool raceStep(StepContext& c) {
    if (c.args.empty() || c.args.size() > 2 || (c.args.size() == 2 && c.args[1] != "autopilot"))
        return c.fail(
            "usage: race TRACK [game-type=T] [difficulty=D] [car=N] [level=L] [seed=N] [gate-time-scale=F] "
            "[autopilot]");
    RaceOptions o;
    o.track = c.args[0];
    o.autopilot = c.hasFlag("autopilot");
    o.pilotLevel = 1;
    for (auto& [name, value] : c.options) {
        int n = 0;
        if (name == "game-type") {
            auto t = parseEnum<GameTypes>(value);
            if (!t)
                return c.fail("game-type= expects TimeChallange, SpeedTrap or AIRace, got '" + value + "'");
            o.gameType = *t;
        } else if (name == "difficulty") {
            auto d = parseEnum<Difficulty>(value);
            if (!d) return c.fail("difficulty= expects Normal, Hard or Challenging, got '" + value + "'");
            o.difficulty = *d;
        } else if (name == "car") {
            if (!wholeNumber(value, 0, 999, n))
                return c.fail("car= expects a car number, got '" + value + "'");
            o.car = n;
        } else if (name == "level") {
            if (!wholeNumber(value, 1, 20, n))
                return c.fail("level= expects a pilot level from 1 to 20, got '" + value + "'");
            o.pilotLevel = n;
        } else if (name == "seed") {
            if (!wholeNumber(value, 0, 1 << 30, n))
                return c.fail("seed= expects a whole number, got '" + value + "'");
            o.seed = static_cast<unsigned>(n);
        } else if (name == "gate-time-scale") {
            try {
                std::size_t used = 0;
                o.gateTimeScale = std::stof(value, &used);
                if (used != value.size() || !(o.gateTimeScale > 0 && o.gateTimeScale <= 100)) throw 0;
            } catch (...) {
                return c.fail("gate-time-scale= expects a number above 0, got '" + value + "'");
            }
        } else {
            return c.fail("race has no option '" + name + "'");
        }
    }
    try {
        // the opponents' design data, checked before the scene is built (an unknown track is
        // the session's to report)
        if (trackExists(o.track)) AITrackTables::load(o.track).forGameType(o.gameType);
        o.aiLevelCap = worldAILevelCap(o.track);
    } catch (const std::exception& e) {
        return c.fail(e.what());
    }
    installOpponents();  // as the menu's race would have them
    auto session = std::make_shared<RaceSession>(o);
    std::string error;
    if (!session->start(error)) return c.fail(error);
    c.runner.keep(session);
    c.runner.frames(1);
    return true;
}

bool expectOutcomeStep(StepContext& c) {
    if (!c.args.empty() || c.options.empty()) return c.fail("usage: expect-outcome KEY=VALUE ...");
    auto* recorder = engine::GameObject::findObjectOfType<RaceOutcomeRecorder>(true);
    if (!recorder) return c.fail("no race is loaded");
    const auto j = raceOutcomeJson(recorder->outcome());
    for (auto& [key, want] : c.options) {
        if (!j.contains(key)) return c.fail("the outcome has no member '" + key + "'");
        const auto& v = j[key];
        std::string shown = v.is_string() ? v.template get<std::string>() : v.dump();
        if (shown != want) return c.fail("outcome " + key + " is " + shown + ", not " + want);
    }
    return true;
}

bool profileJsonStep(StepContext& c) {
    if (!c.args.empty() || !c.options.empty()) return c.fail("usage: profile-json");
    const std::string stored = engine::Prefs::encrypted().getString(GameProgress::kKey);
    c.runner.log(stored.empty() ? "{}" : stored);
    return true;
}

}  // namespace

void addGameSteps(ScriptRunner& runner) {
    runner.addStep(
        "race",
        "race TRACK [game-type=T] [difficulty=D] [car=N] [level=L] [seed=N] [gate-time-scale=F] [autopilot]",
        raceStep);
    runner.addStep("expect-outcome", "expect-outcome KEY=VALUE ...", expectOutcomeStep);
    runner.addStep("profile-json", "profile-json", profileJsonStep);
}

}  // namespace game::script
