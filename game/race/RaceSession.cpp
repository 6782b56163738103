/*
 * Runs one race from a set of options. start checks the track, the car, the gate-time table and
 * the race entry, then writes the garage's choice and the shared developer options and loads the
 * track scene. Steps given to addSceneStep are hooked into later scene builds until the session is
 * destroyed. The live outcome belongs to the scene's recorder, so collect must copy it before the
 * scene goes.
 */
#include "game/race/RaceSession.h"

#include "game/race/RaceStandings.h"

#include <algorithm>
#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/DrivingInput.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/DebugModeControl.h"
#include "game/core/EventManager.h"
#include "game/garage/GarageManager.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/CarEngineStarter.h"
#include "game/race/CheckPointList.h"
#include "game/race/CreateCarOnLevel.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/RaceAudio.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/ScoreManager.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "game/race/TrackContent.h"
#include "game/race/TrackScene.h"
#include "game/race/VehicleList.h"
#include "game/race/standin/RaceSoundPlayer.h"
#include "game/race/standin/RaceStarter.h"
#include "game/race/standin/RaceSummary.h"

namespace game {

// Hands out a reference to one static function that callers may assign; start skips it while it is
// empty. The first call registers a reset that empties it again, and `registered` stays true so
// that the reset is added only once.
std::function<void(const RaceOptions&, GarageManager&)>& RaceSession::entryResolver() {
    static std::function<void(const RaceOptions&, GarageManager&)> resolver;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction([] { resolver = nullptr; });
    }
    return resolver;
}

RaceSession::RaceSession(RaceOptions options) : options_(std::move(options)) {}

// The installers hold `this`, so one left behind would call into a destroyed session at the next
// scene build.
RaceSession::~RaceSession() {
    for (auto id : installers_) removeRaceObjectInstaller(id);
}

// The step is bound to this object's address, and the returned id is kept for the destructor to
// remove it.
void RaceSession::addSceneStep(SceneStep step) {
    installers_.push_back(
        addRaceObjectInstaller(std::nullopt, [this, step = std::move(step)](TrackScene&) { step(*this); }));
}

// The checks come first and return with `error` filled, so a refused start leaves the garage, the
// developer options and the current scene untouched.
bool RaceSession::start(std::string& error) {
    if (!trackExists(options_.track)) {
        error = "no track named '" + options_.track + "'";
        return false;
    }
    // Cars count from 0: with 8 cars, 7 is the last one accepted and 8 is refused.
    if (options_.car < 0 || options_.car >= carCount()) {
        error = "--car expects a car from 0 to " + std::to_string(carCount() - 1);
        return false;
    }
    try {
        // a calibration run makes the table, so it may not exist yet
        if (!options_.calibrating) gateTimes_ = loadGateTimes(options_.track);
        // a table must time every gate of the track
        const int gates = gateCount(options_.track);
        // A row with 11 times on a track of 12 gates is refused with its index in the message. In
        // a calibration run nothing was loaded, so the loop has no rows to look at.
        for (std::size_t i = 0; i < gateTimes_.size(); ++i)
            if (static_cast<int>(gateTimes_[i].gateTimesForLevel1.size()) != gates)
                throw std::runtime_error("content/gatetimes/" + options_.track +
                                         ".json: field 'timeChallanges[" + std::to_string(i) + "]' times " +
                                         std::to_string(gateTimes_[i].gateTimesForLevel1.size()) +
                                         " gates, the track has " + std::to_string(gates));
        // The table may load and still lack the chosen difficulty. Throwing here sends the message
        // through the same catch as a loading error.
        if (!options_.calibrating &&
            TimeChallangeManager::GateTimesFor(gateTimes_, options_.difficulty, 1).empty())
            throw std::runtime_error("content/gatetimes/" + options_.track + ".json: no table for " +
                                     std::string(enumName(options_.difficulty)));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    GameType entry;
    try {
        entry = raceEntry(options_.track, options_.gameType, options_.difficulty);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    // the garage's choice, as the menu leaves it, and the command line's developer options
    // (the menu's, when it ran before: a second one would destroy itself and leave this dangling)
    auto* garage = GarageManager::Instance();
    if (!garage) {
        auto* gm = engine::GameObject::create("GameManager");
        gm->tag = "GameManager";
        garage = gm->addComponent<GarageManager>();
    }
    GarageManager::selectedCarIndex = options_.car;
    // the entry as the world design lists it: its place there is where its stars are kept
    garage->selectedGameType = entry;
    // Has to follow the assignment above, which would otherwise overwrite the cap with the entry's
    // own.
    garage->selectedGameType.aiLevelCap = options_.aiLevelCap;
    // Runs once the car and the entry are set, so the resolver sees the finished choice and has
    // the last word on the garage.
    if (auto& resolve = entryResolver()) resolve(options_, *garage);
    if (options_.pilotLevel > 0) {
        // the command line stands in for the profile's level
        const int level = options_.pilotLevel;
        // The reader is called after start has returned, so it holds its own copy of the level.
        DebugModeControl::SetProfilePilotLevelReader([level] { return level; });
    }

    // A reference to the shared options, not a copy; they are written before loadScene so that the
    // new scene starts with them.
    auto& dev = raceStartOptions();
    dev.autopilot = options_.autopilot;
    dev.seed = options_.seed;
    dev.gateTimeScale = options_.gateTimeScale;
    dev.holdBoost = options_.holdBoost;
    dev.cameraCycle = options_.cameraCycle;
    // The scene is loaded by its name, so it must be registered before loadScene asks for it.
    registerTrackScenes();
    outcome_ = {};
    engine::SceneManager::loadScene(options_.track);
    return true;
}

// Skips the checks and the setup: the garage choice and developer options written by start remain
// in force.
void RaceSession::restart() {
    engine::SceneManager::loadScene(options_.track);
}

// Refers to the current track scene's objects, so fetch it again after a restart instead of
// keeping the pointers.
const RaceObjects& RaceSession::objects() const {
    return currentTrackScene().race;
}

// True only after the results are counted; a race that has ended but is not yet scored still gives
// false.
bool RaceSession::finished() const {
    return objects().recorder && objects().recorder->outcome().scored;
}

engine::GameObject* RaceSession::playerCar() const {
    auto* spawner = engine::GameObject::findObjectOfType<CreateCarOnLevel>();
    return spawner ? spawner->myCar : nullptr;
}

void RaceSession::collect() {
    if (objects().recorder) outcome_ = objects().recorder->outcome();
    // a race cut short never ended: what it was, and its cars as they stand
    if (!outcome_.ended) {
        outcome_.gameType = options_.gameType;
        outcome_.difficulty = options_.difficulty;
    }
    // Cars already entered in the outcome are kept; the present standings only fill an empty list.
    if (outcome_.cars.empty() && objects().standings) outcome_.cars = objects().standings->standings();
}

}  // namespace game
