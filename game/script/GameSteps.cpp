#include "game/script/GameSteps.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/Advertising.h"
#include "engine/services/SimulatedAdProvider.h"
#include "game/ai/AIPerformanceTables.h"
#include "game/ai/RaceOpponents.h"
#include "game/core/Enums.h"
#include "game/data/CarRecords.h"
#include "game/data/GameData.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldRecords.h"
#include "game/garage/GarageScene.h"
#include "game/menu/MenuScenes.h"
#include "game/progression/GameOverManager.h"
#include "game/progression/TextCounterAnimation.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/RaceReport.h"
#include "game/race/RaceSession.h"
#include "game/race/TrackContent.h"
#include "game/race/TrackScene.h"
#include "game/script/MenuAidSteps.h"
#include "game/services/MyVideoAds.h"
#include "game/services/Services.h"
#include "game/settings/AudioManager.h"
#include "game/settings/GameSettingsManager.h"
#include "game/settings/HeadLights.h"
#include "game/settings/SettingsAndAudio.h"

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
    o.pilotLevel = 0;  // the profile's, unless level= gives one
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
    installSettingsAndAudio();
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

bool sceneStep(StepContext& c) {
    if (c.args.size() != 1 || !c.options.empty()) return c.fail("usage: scene NAME");
    menu::registerMenuScenes();
    registerTrackScenes();
    if (!engine::SceneManager::hasScene(c.args[0])) return c.fail("no scene named '" + c.args[0] + "'");
    installSettingsAndAudio();  // as the game has them before its first scene
    engine::SceneManager::loadScene(c.args[0]);
    c.runner.frames(1);
    return true;
}

// What the running game has applied, not what the store says: the engine's quality level, the
// scene's objects and flags, the mixer's volumes.
bool expectSettingsStep(StepContext& c) {
    if (!c.args.empty() || c.options.empty())
        return c.fail(
            "usage: expect-settings [quality=N] [minimap=on|off] [skidmarks=on|off] [smoke=on|off] "
            "[reflections=on|off] [headlights=on|off] [control=N] [music-db=F] [effect-db=F] [car-db=F]");
    auto* m = GameSettingsManager::instance;
    auto onOff = [](bool b) { return std::string(b ? "on" : "off"); };
    for (auto& [key, want] : c.options) {
        std::string shown;
        if (key == "quality") {
            shown = std::to_string(engine::QualitySettings::getQualityLevel());
        } else if (key == "minimap") {
            if (!m || !m->miniMap) return c.fail("no mini-map in the scene");
            shown = onOff(m->miniMap->activeSelf());
        } else if (key == "skidmarks") {
            if (!m || !m->skidmarksManager) return c.fail("no SkidmarksManager in the scene");
            shown = onOff(m->skidmarksManager->activeSelf());
        } else if (key == "smoke") {
            if (!m || !m->playerCarController) return c.fail("no player car");
            shown = onOff(m->playerCarController->smoke);
        } else if (key == "reflections") {
            if (!m || !m->bodyMaterial) return c.fail("no player car body");
            shown = onOff(m->bodyMaterial->getFloat("_Glossiness") > 0);
        } else if (key == "headlights") {
            // lit: the player's headlight group shown with every light on (only night scenes light it)
            if (!m || !m->playerHeadLights) return c.fail("no headlights on the player car");
            shown = onOff(m->playerHeadLights->lit());
        } else if (key == "control") {
            shown = std::to_string(SaveManager::GetCarControlSetting());
        } else if (key == "music-db" || key == "effect-db" || key == "car-db") {
            auto* am = AudioManager::instance;
            if (!am || !am->audioMasterMixer) return c.fail("no audio manager");
            const char* param = key == "music-db"    ? "MusicVolume"
                                : key == "effect-db" ? "EffectVolume"
                                                     : "CarVolume";
            float db = 0;
            am->audioMasterMixer->getFloat(param, db);
            float w = 0;
            try {
                w = std::stof(want);
            } catch (...) {
                return c.fail(key + "= expects decibels, got '" + want + "'");
            }
            if (std::abs(db - w) > 0.1f) return c.fail(key + " is " + std::to_string(db) + ", not " + want);
            continue;
        } else {
            return c.fail("expect-settings knows no '" + key + "'");
        }
        if (shown != want) return c.fail(key + " is " + shown + ", not " + want);
    }
    return true;
}

bool profileJsonStep(StepContext& c) {
    if (!c.args.empty() || !c.options.empty()) return c.fail("usage: profile-json");
    const std::string stored = engine::Prefs::encrypted().getString(GameProgress::kKey);
    c.runner.log(stored.empty() ? "{}" : stored);
    return true;
}

// Opens the garage; coins= and level= are developer switches that set the stored balance and
// pilot level first.
bool garageStep(StepContext& c) {
    if (!c.args.empty()) return c.fail("usage: garage [coins=N] [level=L] [level-up=L]");
    int coins = -1, level = -1, levelUp = -1;
    for (auto& [name, value] : c.options) {
        if (name == "coins") {
            if (!wholeNumber(value, 0, 2000000000, coins))
                return c.fail("coins= expects a whole number, got '" + value + "'");
        } else if (name == "level") {
            if (!wholeNumber(value, 1, 20, level))
                return c.fail("level= expects a pilot level from 1 to 20, got '" + value + "'");
        } else if (name == "level-up") {  // as a race's level-up leaves the profile
            if (!wholeNumber(value, 2, 20, levelUp))
                return c.fail("level-up= expects the pilot level reached, 2 to 20, got '" + value + "'");
        } else {
            return c.fail("garage has no option '" + name + "'");
        }
    }
    try {
        garage::registerGarageScene();
        engine::SceneManager::loadScene("Garage");
    } catch (const std::exception& e) {
        return c.fail(e.what());
    }
    if (coins >= 0) SaveManager::AddCoins(coins - SaveManager::GetTotalCoin());
    if (level >= 0) SaveManager::SaveLevel(level);
    if (levelUp >= 0) {
        // the garage opens again on the new level, as after the race that reached it
        SaveManager::SaveLevel(levelUp);
        SaveManager::SetNewLevelUp(1);
        engine::SceneManager::loadScene("Garage");
    }
    c.runner.frames(2);
    // shown again under the new coins and level (badges count by level)
    if (auto* s = engine::GameObject::findObjectOfType<GarageScreens>()) s->ShowCar(s->currentCarIndex);
    return true;
}

// Compares the stored car record of one car: owned=0|1 and the fitted item per category.
bool expectCarStep(StepContext& c) {
    int car = 0;
    if (c.args.size() != 1 || !wholeNumber(c.args[0], 0, 999, car) || c.options.empty())
        return c.fail("usage: expect-car N [owned=0|1] [coins=N] [Engine=I] [Color=I] ...");
    const auto data = SaveManager::GetCarJsonData();
    if (car >= static_cast<int>(data.cars.size())) return c.fail("no car record " + c.args[0]);
    const auto& rec = data.cars[car];
    for (auto& [name, want] : c.options) {
        std::string got;
        if (name == "owned") {
            got = std::to_string(rec.carUnlockValue);
        } else if (name == "coins") {
            got = std::to_string(SaveManager::GetTotalCoin());
        } else if (name == "racing") {
            got = std::to_string(SaveManager::GetLastPlayedCar());
        } else if (auto t = parseEnum<tuneTypeEnum>(name)) {
            const auto* sel = rec.selectedItemsDict.find(*t);
            got = sel ? std::to_string(*sel) : "-";
        } else {
            return c.fail("expect-car has no key '" + name + "'");
        }
        if (got != want) return c.fail(name + " is " + got + ", not " + want);
    }
    return true;
}

// Turns the advertising on with the simulated provider, as a run with advertising.provider
// "simulated" has it; scripts leave it off unless they ask, so no advertisement lands in another
// flow. seconds= is how long an advertisement shows; no-fill makes every placement fail to load;
// show-fails keeps the rewarded video loaded but makes it fail when it is to show, until the
// next ads step without it.
bool adsStep(StepContext& c) {
    const bool noFill = c.hasFlag("no-fill");
    const bool showFails = c.hasFlag("show-fails");
    if (c.args.size() != (noFill ? 1u : 0u) + (showFails ? 1u : 0u) || (noFill && showFails))
        return c.fail("usage: ads [seconds=S] [no-fill|show-fails]");
    float seconds = 3.0f;
    for (auto& [name, value] : c.options) {
        if (name != "seconds") return c.fail("ads has no option '" + name + "'");
        try {
            std::size_t used = 0;
            seconds = std::stof(value, &used);
            if (used != value.size() || !(seconds >= 0.1f && seconds <= 60)) throw 0;
        } catch (...) {
            return c.fail("seconds= expects 0.1 to 60 seconds, got '" + value + "'");
        }
    }
    using engine::services::Advertising;
    using engine::services::SimulatedAdProvider;
    if (Advertising::provider() && !dynamic_cast<SimulatedAdProvider*>(Advertising::provider()))
        return c.fail("another advertising provider is already running");
    if (!Advertising::provider()) {
        auto p = std::make_unique<SimulatedAdProvider>();
        if (noFill) p->failToLoad = {"video2018", MyVideoAds::rewardedPlacement};
        Advertising::setProvider(std::move(p));
    }
    auto* sim = static_cast<SimulatedAdProvider*>(Advertising::provider());
    sim->showSeconds = seconds;
    sim->failToShow.clear();
    if (showFails) sim->failToShow.insert(MyVideoAds::rewardedPlacement);
    ServicesConfig config = servicesConfigFromSettings();
    config.lookupURL.clear();  // the consent check stays out of scripts
    config.adProvider = "simulated";
    if (config.adGameId.empty()) config.adGameId = "script";
    startServices(config);
    c.runner.frames(2);  // the advertising starts and its placements load
    if (!noFill && !(MyVideoAds::instance && MyVideoAds::instance->isRewardedReadyForGameover()))
        return c.fail("the rewarded video did not load");
    return true;
}

// The balance against the race's results: the stored profile holds the balance before the results
// plus `race=N` times the coins the race earned, with nothing waiting to be written, and the
// results' total counter shows N times the earnings.
bool expectCoinsStep(StepContext& c) {
    int times = 0;
    const auto want = c.option("race");
    if (!c.args.empty() || c.options.size() != 1 || !want || !wholeNumber(*want, 1, 2, times))
        return c.fail("usage: expect-coins race=1|2");
    auto* results = engine::GameObject::findObjectOfType<GameOverManager>(true);
    if (!results || !results->progress.profileWritten) return c.fail("no results were saved yet");
    const RaceProgress& p = results->progress;
    const int earned = p.earnings.totalEarnedCoins;
    if (earned <= 0) return c.fail("the race earned no coins");
    if (!engine::Prefs::saving()) return c.fail("the game runs without saving: " + engine::Prefs::problem());
    if (engine::Prefs::encrypted().hasPendingChanges() || engine::Prefs::plain().hasPendingChanges())
        return c.fail("changes are still waiting to be written to the device");
    const std::string stored = engine::Prefs::encrypted().getString(GameProgress::kKey);
    if (stored.empty()) return c.fail("no profile is stored");
    const int balance = GameData::fromJson(stored).TotalCoin();
    const int expected = p.coinsBefore + times * earned;
    c.runner.log("coins: " + std::to_string(p.coinsBefore) + " before, " + std::to_string(earned) +
                 " earned, " + std::to_string(balance) + " stored");
    if (balance != expected)
        return c.fail("the stored balance is " + std::to_string(balance) + ", not " +
                      std::to_string(expected) + " (" + std::to_string(p.coinsBefore) + " + " +
                      std::to_string(times) + " x " + std::to_string(earned) + ")");
    if (auto* total = results->totalCoinCounter) {
        // the counter may still be running up to the new sum
        const std::string want = std::to_string(times * earned);
        std::string shown;
        c.runner.waitUntil(
            [&] {
                ScriptRunner::textOf(&total->gameObject(), shown);
                return shown == want;
            },
            5);
        if (shown != want) return c.fail("the results show " + shown + " coins, not " + want);
    }
    return true;
}

// How the races the menu starts are driven: the autopilot, a seed, scaled gate times.
bool raceOptionsStep(StepContext& c) {
    auto& o = raceStartOptions();
    for (auto& a : c.args) {
        if (a != "autopilot" && a != "no-autopilot")
            return c.fail("usage: race-options [autopilot|no-autopilot] [seed=N] [gate-time-scale=F]");
        o.autopilot = a == "autopilot";
    }
    for (auto& [name, value] : c.options) {
        int n = 0;
        if (name == "seed") {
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
            return c.fail("race-options has no option '" + name + "'");
        }
    }
    return true;
}

// The stored profile's figures: level=, xp=, coins=, earned-stars= (all stars), old-user=.
bool expectProfileStep(StepContext& c) {
    if (!c.args.empty() || c.options.empty())
        return c.fail("usage: expect-profile [level=N] [xp=N] [coins=N] [earned-stars=N] [old-user=N]");
    for (auto& [key, want] : c.options) {
        int got = 0;
        if (key == "level")
            got = SaveManager::GetLevel();
        else if (key == "xp")
            got = SaveManager::GetXP();
        else if (key == "coins")
            got = SaveManager::GetTotalCoin();
        else if (key == "earned-stars")
            got = SaveManager::GetEarnedStars();
        else if (key == "old-user")
            got = SaveManager::GetOldUser();
        else
            return c.fail("expect-profile knows no '" + key + "'");
        // ">N" asks for more than N (a race's earnings vary a little with the seed)
        const bool above = !want.empty() && want[0] == '>';
        int n = 0;
        if (!wholeNumber(above ? want.substr(1) : want, -2000000000, 2000000000, n))
            return c.fail(key + "= expects a whole number or >N, got '" + want + "'");
        if (above ? !(got > n) : got != n)
            return c.fail(key + " is " + std::to_string(got) + ", not " + want);
    }
    return true;
}

// A developer switch: marks the player as returning from an earlier version (the gift pop-up).
bool oldUserStep(StepContext& c) {
    int n = 0;
    if (c.args.size() != 1 || !wholeNumber(c.args[0], 0, 1, n) || !c.options.empty())
        return c.fail("usage: old-user 0|1");
    SaveManager::SetOldUser(n);
    return true;
}

// A developer switch: the stored results as a career would have left them: N stars, three per
// entry over the Normal and Hard entries in world order ("all": every one of them), and the star
// totals counted again, as the next start-up would.
bool starsStep(StepContext& c) {
    int n = 0;
    const bool all = c.args.size() == 1 && c.args[0] == "all";
    if (c.args.size() != 1 || !c.options.empty() || (!all && !wholeNumber(c.args[0], 0, 100000, n)))
        return c.fail("usage: stars N|all");
    auto* wc = engine::GameObject::find("WorldContainer");
    auto* design = wc ? wc->getComponent<WorldContainer>() : nullptr;
    auto* progress = GameProgress::Instance();
    if (!design || !progress) return c.fail("stars: no player data here (run the start-up first)");
    auto records = SaveManager::GetWorldJsonData();
    int left = all ? 1 << 30 : n;
    for (std::size_t w = 0; w < records.wrlds.size() && w < design->worldContainer.size(); ++w) {
        auto& world = design->worldContainer[w];
        for (std::size_t t = 0; t < records.wrlds[w].trcks.size() && t < world.trackContainer.size(); ++t) {
            auto& types = world.trackContainer[t].gameTypeContainer;
            auto& stored = records.wrlds[w].trcks[t].gmtyps;
            for (std::size_t k = 0; k < stored.size() && k < types.size(); ++k) {
                if (types[k].difficulty == Difficulty::Challenging) continue;
                stored[k].st = std::min(3, left);
                left -= stored[k].st;
            }
        }
    }
    SaveManager::SaveWorldJsonData(records);
    progress->CalculateStarInfo(records);
    return true;
}

// A developer switch: the stored profile as the version before this one left it (the last world
// and the last car not in it yet); the next start-up merges them and the menu lists them once.
bool updatedStep(StepContext& c) {
    if (!c.args.empty() || !c.options.empty()) return c.fail("usage: updated");
    auto* progress = GameProgress::Instance();
    if (!progress || !progress->Data().WorldJson() || !progress->Data().CarJson())
        return c.fail("updated: no stored profile here (run the start-up first)");
    auto& d = progress->Data();
    auto worlds = AllWorldsClassForJson::fromJson(*d.WorldJson());
    auto cars = CarsAllData::fromJson(*d.CarJson());
    if (worlds.wrlds.size() < 2 || cars.cars.size() < 2) return c.fail("updated: too few worlds or cars");
    worlds.wrlds.pop_back();
    cars.cars.pop_back();
    d.setWorldJson(worlds.toJson());
    d.setCarJson(cars.toJson());
    d.setVersion("0.0.0");
    progress->SaveToDisk();
    return true;
}

}  // namespace

void addGameSteps(ScriptRunner& runner) {
    addMenuAidSteps(runner);
    runner.addStep("old-user", "old-user 0|1", oldUserStep);
    runner.addStep("stars", "stars N|all", starsStep);
    runner.addStep("updated", "updated", updatedStep);
    runner.addStep("race-options", "race-options [autopilot|no-autopilot] [seed=N] [gate-time-scale=F]",
                   raceOptionsStep);
    runner.addStep("expect-profile",
                   "expect-profile [level=N] [xp=N] [coins=N] [earned-stars=N] [old-user=N]",
                   expectProfileStep);
    runner.addStep("ads", "ads [seconds=S] [no-fill|show-fails]", adsStep);
    runner.addStep("expect-coins", "expect-coins race=1|2", expectCoinsStep);
    runner.addStep("garage", "garage [coins=N] [level=L] [level-up=L]", garageStep);
    runner.addStep("expect-car", "expect-car N [owned=0|1] [coins=N] [racing=N] [Engine=I] ...",
                   expectCarStep);
    runner.addStep(
        "race",
        "race TRACK [game-type=T] [difficulty=D] [car=N] [level=L] [seed=N] [gate-time-scale=F] [autopilot]",
        raceStep);
    runner.addStep("expect-outcome", "expect-outcome KEY=VALUE ...", expectOutcomeStep);
    runner.addStep("profile-json", "profile-json", profileJsonStep);
    runner.addStep("scene", "scene NAME", sceneStep);
    runner.addStep("expect-settings", "expect-settings KEY=VALUE ...", expectSettingsStep);
}

}  // namespace game::script
