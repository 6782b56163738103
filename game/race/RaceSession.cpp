#include "game/race/RaceSession.h"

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
#include "game/race/RaceSummary.h"
#include "game/race/ScoreManager.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "game/race/TrackContent.h"
#include "game/race/VehicleList.h"

namespace game {

namespace {

// Stands in for the loading screen's start button: once the player's car is on the grid, the
// next frame releases the count-down. (The player's controls reach the car through the
// template's PlayerCarInput; the autopilot's AIDriver takes precedence over it.)
class RaceStarter : public engine::Component {
  public:
    bool autopilot = false;
    unsigned seed = 1;
    bool carReady = false;
    bool released = false;
    engine::VehicleController* player = nullptr;
    engine::Signal<engine::GameObject*>::Subscription crashBridge;

    void onEnable() override { EventManager::OnCarLoaded.add(this, &RaceStarter::CarLoaded); }
    void onDisable() override { EventManager::OnCarLoaded.remove(this, &RaceStarter::CarLoaded); }
    void CarLoaded(engine::GameObject* car) {
        EventManager::OnCarLoaded.remove(this, &RaceStarter::CarLoaded);
        if (autopilot && car && !car->getComponent<engine::AIDriver>())
            car->addComponent<engine::AIDriver>()->setSeed(seed);
        if (car) player = car->getComponent<engine::VehicleController>();
        // the car's crash signal reaches the event bus through its binding; a car without one
        // is bridged here so the recover button and the no-crash line hear of it
        if (player && player->onCrash.size() == 0)
            crashBridge = player->onCrash.subscribe([](engine::GameObject* c) { EventManager::Crash(c); });
        carReady = true;
    }
    void update() override {
        if (carReady && !released) {
            released = true;
            EventManager::RaceLoaded();
        }
    }
};

// A third-person view behind the player's car, until the race cameras come; it stops following
// when the race ends (the race controller clears its target).
class ChaseCamera : public engine::Component {
  public:
    engine::Transform* target = nullptr;
    bool following = true;
    float distance = 7.5f, height = 2.8f;
    void lateUpdate() override {
        if (!target) {
            if (!following) return;
            if (auto* spawner = engine::GameObject::findObjectOfType<CreateCarOnLevel>())
                if (spawner->myCar) target = &spawner->myCar->transform();
            if (!target) return;
        }
        if (!following) return;
        engine::vec3 fwd = target->forward();
        fwd.y = 0;
        if (glm::dot(fwd, fwd) < 1e-6f) fwd = engine::math::forward;
        fwd = glm::normalize(fwd);
        engine::vec3 want = target->position() - fwd * distance + engine::vec3(0, height, 0);
        float k = std::min(1.0f, 8.0f * engine::Time::deltaTime());
        transform().setPosition(glm::mix(transform().position(), want, k));
        transform().lookAt(target->position() + engine::vec3(0, 1, 0));
    }
};

// Plays the race's sounds from the synthesised library until the audio manager takes over:
// one 2D source per sound, the mute and pause of the pause panel and the quit dialog.
class RaceSoundPlayer : public engine::Component {
  public:
    static inline RaceSoundPlayer* current = nullptr;
    std::vector<std::pair<RaceAudio::Sound, engine::audio::AudioSource*>> sources;

    void awake() override {
        current = this;
        const std::pair<RaceAudio::Sound, const char*> names[] = {
            {RaceAudio::Sound::RaceStart01, "raceStart01"},
            {RaceAudio::Sound::RaceStart02, "raceStart02"},
            {RaceAudio::Sound::Gate, "gate"},
            {RaceAudio::Sound::Whoosh23, "whoosh"},
            {RaceAudio::Sound::Star1, "star1"},
            {RaceAudio::Sound::Star2, "star2"},
            {RaceAudio::Sound::Star3, "star3"}};
        for (auto& [sound, name] : names) {
            auto* src =
                engine::GameObject::create(name, &transform())->addComponent<engine::audio::AudioSource>();
            src->clip = engine::audio::SoundLibrary::get(name);
            sources.emplace_back(sound, src);
        }
        RaceAudio::setPlayer([this](RaceAudio::Sound sound) {
            for (auto& [s, src] : sources)
                if (s == sound && src->clip) src->play();
        });
        RaceAudio::setMuter([](bool mute) { engine::audio::AudioListener::setVolume(mute ? 0.0f : 1.0f); });
        RaceAudio::setPauser([](bool pause) { engine::audio::AudioListener::setPause(pause); });
    }
    void onDestroy() override {
        // a restarted race's player may already have taken over
        if (current != this) return;
        current = nullptr;
        RaceAudio::setPlayer(nullptr);
        RaceAudio::setMuter(nullptr);
        RaceAudio::setPauser(nullptr);
    }
};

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

RaceSession::~RaceSession() {
    EventManager::OnTimeChallangeEntered.remove(this);
    EventManager::OnCheckPointEntered.remove(this);
}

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
    if (auto& resolve = entryResolver()) resolve(options_, *garage);
    if (options_.pilotLevel > 0) {
        // the command line stands in for the profile's level
        const int level = options_.pilotLevel;
        DebugModeControl::SetProfilePilotLevelReader([level] { return level; });
    }

    // counted for the report; the owner tag lets the session take them out again
    EventManager::OnTimeChallangeEntered.add(
        this, std::function<void(int, float)>([this](int, float t) {
            if (t <= 0) return;
            ++gatesPassed_;
            if (objects_.timer) gateSplits_.push_back(objects_.timer->TimeChallangeFinishTime());
        }));
    EventManager::OnCheckPointEntered.add(
        this, std::function<void(engine::GameObject*, int)>([this](engine::GameObject* car, int) {
            if (car == playerCar()) ++checkpointsPassed_;
        }));
    engine::SceneManager::registerScene(options_.track, [this](engine::Scene&) { buildScene(); });
    engine::SceneManager::loadScene(options_.track);
    return true;
}

void RaceSession::buildScene() {
    gatesPassed_ = checkpointsPassed_ = 0;
    gateSplits_.clear();
    result_ = {};
    TrackObjects track = buildTrackObjects(options_.track);

    auto* list = engine::GameObject::create("VehicleList");
    auto* vehicles = list->addComponent<VehicleList>();
    vehicles->vehicleList = track.carTemplates;
    for (auto* car : vehicles->vehicleList) {
        if (!car) continue;
        if (!car->getComponent<CarEngineStarter>()) car->addComponent<CarEngineStarter>();
        if (!car->getComponent<CarCheckPointController>()) car->addComponent<CarCheckPointController>();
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
}

void RaceSession::restart() {
    engine::SceneManager::loadScene(options_.track);
}

bool RaceSession::finished() const {
    return objects_.summary && objects_.summary->isDone;
}

engine::GameObject* RaceSession::playerCar() const {
    auto* spawner = engine::GameObject::findObjectOfType<CreateCarOnLevel>();
    return spawner ? spawner->myCar : nullptr;
}

void RaceSession::collect(bool timedOut) {
    RaceResult r;
    auto* summary = objects_.summary;
    if (summary && summary->isDone) {
        r.outcome = summary->success ? "finished" : "failed";
        r.bonusLines = summary->lines;
        r.score = summary->score;
        r.stars = summary->stars;
    } else {
        r.outcome = timedOut ? "timeout" : "running";
    }
    if (objects_.screens && objects_.screens->raceCompleteText)
        r.banner = objects_.screens->raceCompleteText->text;
    if (objects_.timer) {
        r.clockText = objects_.timer->getTimer();
        r.clockSeconds = objects_.timer->getCurrentTime();
        r.raceSeconds = objects_.timer->TimeChallangeFinishTime();
    }
    r.gatesPassed = gatesPassed_;
    r.gateSplits = gateSplits_;
    if (objects_.timeChallangeManager)
        r.gateCount = static_cast<int>(objects_.timeChallangeManager->TimeChallangesCollidersArray().size());
    r.checkpointsPassed = checkpointsPassed_;
    if (auto* listGO = engine::GameObject::findWithTag("CheckPointList"))
        if (auto* list = listGO->getComponent<CheckPointList>())
            r.checkpointCount = static_cast<int>(list->CheckPointArray().size());
    if (objects_.controller) r.rank = objects_.controller->GetPlayerPosition();
    result_ = r;
}

}  // namespace game
