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
#include "game/race/CarSounds.h"
#include "game/race/CheckPointList.h"
#include "game/race/CreateCarOnLevel.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/RaceAudio.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/standin/ChaseCamera.h"
#include "game/race/standin/RaceSoundPlayer.h"
#include "game/race/standin/RaceStarter.h"
#include "game/race/standin/RaceSummary.h"
#include "game/race/ScoreManager.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "game/race/TrackContent.h"
#include "game/race/VehicleList.h"

namespace game {

namespace {

void buildScenery() {
    auto& env = engine::RenderSettings::state();
    env.skyColor = {0.46f, 0.66f, 0.9f, 1};
    env.ambientLight = {0.45f, 0.47f, 0.52f, 1};
    env.fog = true;
    env.fogColor = {0.72f, 0.82f, 0.93f, 1};
    env.fogStartDistance = 150;
    env.fogEndDistance = 700;
    auto* sun = engine::GameObject::create("Sun");
    sun->transform().setRotation(engine::math::euler(45, 150, 0));
    auto* light = sun->addComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->shadows = engine::Light::Shadows::Soft;
    light->intensity = 1.05f;
}

}  // namespace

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

RaceSession::~RaceSession() = default;

bool RaceSession::start(std::string& error) {
    if (!trackExists(options_.track)) {
        error = "no track named '" + options_.track + "'";
        return false;
    }
    if (options_.car < 0 || options_.car >= carCount()) {
        error = "--car expects a car from 0 to " + std::to_string(carCount() - 1);
        return false;
    }
    try {
        gateTimes_ = loadGateTimes(options_.track);
        // a table must time every gate of the track
        const int gates = gateCount(options_.track);
        for (std::size_t i = 0; i < gateTimes_.size(); ++i)
            if (static_cast<int>(gateTimes_[i].gateTimesForLevel1.size()) != gates)
                throw std::runtime_error("content/gatetimes/" + options_.track +
                                         ".json: field 'timeChallanges[" + std::to_string(i) + "]' times " +
                                         std::to_string(gateTimes_[i].gateTimesForLevel1.size()) +
                                         " gates, the track has " + std::to_string(gates));
        if (TimeChallangeManager::GateTimesFor(gateTimes_, options_.difficulty, 1).empty())
            throw std::runtime_error("content/gatetimes/" + options_.track + ".json: no table for " +
                                     std::string(enumName(options_.difficulty)));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    for (auto& t : gateTimes_)
        for (auto* list : {&t.gateTimesForLevel1, &t.gateTimesForLevel10, &t.gateTimesForLevel20})
            for (float& v : *list) v *= options_.gateTimeScale;

    engine::Physics::install();
    auto* gm = engine::GameObject::create("GameManager");
    gm->tag = "GameManager";
    auto* garage = gm->addComponent<GarageManager>();
    GarageManager::selectedCarIndex = options_.car;
    GameType& entry = garage->selectedGameType;
    entry.gameType = options_.gameType;
    entry.difficulty = options_.difficulty;
    entry.trackIndex = std::max(0, trackIndex(options_.track));
    entry.gameTypeIndex = toInt(options_.gameType) * 3 + toInt(options_.difficulty);
    entry.aiLevelCap = options_.aiLevelCap;
    if (auto& resolve = entryResolver()) resolve(options_, *garage);
    if (options_.pilotLevel > 0) {
        // the command line stands in for the profile's level
        const int level = options_.pilotLevel;
        DebugModeControl::SetProfilePilotLevelReader([level] { return level; });
    }

    engine::SceneManager::registerScene(options_.track, [this](engine::Scene&) { buildScene(); });
    engine::SceneManager::loadScene(options_.track);
    return true;
}

void RaceSession::buildScene() {
    outcome_ = {};
    TrackObjects track = buildTrackObjects(options_.track);

    auto* list = engine::GameObject::create("VehicleList");
    auto* vehicles = list->addComponent<VehicleList>();
    vehicles->vehicleList = track.carTemplates;
    for (auto* car : vehicles->vehicleList) {
        if (!car) continue;
        if (!car->getComponent<CarEngineStarter>()) car->addComponent<CarEngineStarter>();
        if (!car->getComponent<CarCheckPointController>()) car->addComponent<CarCheckPointController>();
        if (!car->getComponent<CarSounds>()) car->addComponent<CarSounds>();
    }

    objects_ = buildRaceObjects(gateTimes_);

    auto* spawnGO = engine::GameObject::create("CreateCarOnLevel");
    if (track.playerStart) {
        spawnGO->transform().setPosition(track.playerStart->position());
        spawnGO->transform().setRotation(track.playerStart->rotation());
    }
    spawnGO->addComponent<CreateCarOnLevel>();

    buildScenery();
    auto* camGO = engine::GameObject::create("RaceMainCamera");
    camGO->tag = "MainCamera";
    auto* cam = camGO->addComponent<engine::Camera>();
    cam->fieldOfView = 62;
    cam->farClipPlane = 1200;
    if (track.playerStart) {
        camGO->transform().setPosition(track.playerStart->position() - track.playerStart->forward() * 8.0f +
                                       engine::vec3(0, 3, 0));
        camGO->transform().lookAt(track.playerStart->position());
    }
    camGO->addComponent<engine::audio::AudioListener>();
    auto* chase = camGO->addComponent<ChaseCamera>();
    objects_.raceManager->clearCameraTarget = [chase] { chase->following = false; };

    engine::GameObject::create("RaceSounds")->addComponent<RaceSoundPlayer>();
    auto* starter = engine::GameObject::create("RaceStarter")->addComponent<RaceStarter>();
    starter->autopilot = options_.autopilot;
    starter->seed = options_.seed;
    for (auto& step : sceneSteps_) step(*this);
}

void RaceSession::restart() {
    engine::SceneManager::loadScene(options_.track);
}

bool RaceSession::finished() const {
    return objects_.recorder && objects_.recorder->outcome().scored;
}

engine::GameObject* RaceSession::playerCar() const {
    auto* spawner = engine::GameObject::findObjectOfType<CreateCarOnLevel>();
    return spawner ? spawner->myCar : nullptr;
}

void RaceSession::collect() {
    if (objects_.recorder) outcome_ = objects_.recorder->outcome();
    // a race cut short never ended: what it was, and its cars as they stand
    if (!outcome_.ended) {
        outcome_.gameType = options_.gameType;
        outcome_.difficulty = options_.difficulty;
    }
    if (outcome_.cars.empty() && objects_.standings) outcome_.cars = objects_.standings->standings();
}

}  // namespace game
