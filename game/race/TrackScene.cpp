/*
 * Registers a scene for each shipped track and builds the race in load stages. A build resets the
 * current TrackScene, then queues the ground, one stage per car template, and a last stage that
 * adds the shared race objects and runs the installers for the chosen game type. The stages pass
 * their results through the single State behind st(), so they must run in the order queued. The
 * start options live there too, while the installers sit in a list of their own that a reset
 * leaves alone.
 */
#include "game/race/TrackScene.h"

#include <exception>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkidMarks.h"
#include "game/content/TrackLook.h"
#include "game/garage/GarageManager.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/CarEngineStarter.h"
#include "game/race/CarSounds.h"
#include "game/race/CreateCarOnLevel.h"
#include "game/race/MiniMap.h"
#include "game/race/RaceCarCamera.h"
#include "game/race/RaceManager.h"
#include "game/race/TracksideCamera.h"
#include "game/race/VehicleList.h"
#include "game/race/standin/RaceSoundPlayer.h"
#include "game/race/standin/RaceStarter.h"

namespace game {

namespace {

// An empty type means the installer runs for every game type; the id is the handle for removing
// it.
struct Installer {
    std::uint64_t id;
    std::optional<GameTypes> type;
    RaceObjectInstaller install;
};
struct State {
    RaceStartOptions options;
    TrackScene current;
};
// A local static is created on first use, so it is ready even for callers that run during static
// initialisation.
State& st() {
    static State s;
    return s;
}
// program configuration, kept across engine resets (like the code that adds them)
std::vector<Installer>& installers() {
    static std::vector<Installer> v;
    return v;
}
// Initialising this constant is what registers the subsystem at program start. The callback
// assigns a fresh State over the old one, so references handed out by raceStartOptions() stay
// valid but read default values afterwards.
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::Race, {nullptr, [] { st() = State{}; }});

// Tag stored with each registration made here, by which registerTrackScenes() knows its own scenes
// again.
constexpr const char* kBuilderName = "game::registerTrackScenes";

void buildScenery(const std::string& track) {
    auto* sun = engine::GameObject::create("Sun");
    sun->transform().setRotation(engine::math::euler(45, 150, 0));
    auto* light = sun->addComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->shadows = engine::Light::Shadows::Soft;
    light->intensity = 1.05f;
    // what the reflection and skid-mark settings switch
    engine::GameObject::create("Reflection Probe")->addComponent<engine::ReflectionProbe>();
    engine::GameObject::create("SkidmarksManager")->addComponent<engine::SkidMarks>();
    // sky, fog and ambient light come from the track's world
    content::applySky(content::worldLookForTrack(track), sun->transform().forward());
}

std::vector<TimeChallanges> scaledGateTimes(const std::string& track) {
    std::vector<TimeChallanges> times;
    try {
        times = loadGateTimes(track);
    } catch (const std::exception& e) {
        // a design-data fault: the race runs without gate times, the log says why
        engine::Log::error(e.what());
        return {};
    }
    // With a scale of 1.5 an allowance of 10 seconds becomes 15. All three level lists are scaled
    // alike, and only in this freshly loaded copy, so repeated loads do not compound the factor.
    const float scale = st().options.gateTimeScale;
    for (auto& t : times)
        for (auto* list : {&t.gateTimesForLevel1, &t.gateTimesForLevel10, &t.gateTimesForLevel20})
            for (float& v : *list) v *= scale;
    return times;
}

// The race objects every game type shares: car list, race controller and screen, spawner, camera.
void buildSharedRaceObjects(TrackScene& scene) {
    auto* list = engine::GameObject::create("VehicleList");
    auto* vehicles = list->addComponent<VehicleList>();
    vehicles->vehicleList = scene.trackObjects.carTemplates;
    // The components go on the templates, before anything is spawned from them. Each is tested for
    // first, so that one already present is not added twice.
    for (auto* car : vehicles->vehicleList) {
        if (!car) continue;
        if (!car->getComponent<CarEngineStarter>()) car->addComponent<CarEngineStarter>();
        if (!car->getComponent<CarCheckPointController>()) car->addComponent<CarCheckPointController>();
        if (!car->getComponent<CarSounds>()) car->addComponent<CarSounds>();
    }

    scene.race = buildRaceObjects(scene.gateTimes, scene.trackObjects.miniMap);
    if (scene.race.miniMap) scene.race.miniMap->trackCoordinates = scene.trackObjects.miniMapPlacement;

    const engine::Transform* start = scene.trackObjects.playerStart;
    auto* spawnGO = engine::GameObject::create("CreateCarOnLevel");
    // Without a start object the spawner and the camera stay at their default pose, and the race
    // objects are still built.
    if (start) {
        spawnGO->transform().setPosition(start->position());
        spawnGO->transform().setRotation(start->rotation());
    }
    spawnGO->addComponent<CreateCarOnLevel>();

    buildScenery(scene.track);
    auto* camGO = engine::GameObject::create("RaceMainCamera");
    camGO->tag = "MainCamera";
    auto* cam = camGO->addComponent<engine::Camera>();
    cam->fieldOfView = 62;
    cam->farClipPlane = 1200;
    if (start) {
        // Starts 8 behind the car's place and 3 above it, looking at it.
        camGO->transform().setPosition(start->position() - start->forward() * 8.0f + engine::vec3(0, 3, 0));
        camGO->transform().lookAt(start->position());
    }
    camGO->addComponent<engine::audio::AudioListener>();
    auto* raceCamera = camGO->addComponent<RaceCarCamera>();
    raceCamera->cameraSwitchCount = st().options.cameraCycle;
    // The callback holds a plain pointer to the camera component, so it may be called only while
    // that component exists.
    scene.race.raceManager->clearCameraTarget = [raceCamera] { raceCamera->playerCar(nullptr); };
    engine::GameObject::create("FixedCamera")->addComponent<TracksideCamera>();

    engine::GameObject::create("RaceSounds")->addComponent<RaceSoundPlayer>();
    auto* starter = engine::GameObject::create("RaceStarter")->addComponent<RaceStarter>();
    // The options are copied at this moment; changing raceStartOptions() later does not reach this
    // scene's starter.
    starter->autopilot = st().options.autopilot;
    starter->holdBoost = st().options.holdBoost;
    starter->seed = st().options.seed;
    starter->waitForStartButton = st().options.waitForStartButton;
}

// In stages (the loading screen shows them as its progress): the track, each car template, then
// the race objects; a plain load runs them at once.
void buildTrackScene(engine::Scene& s, const std::string& track) {
    engine::Physics::install();
    TrackScene& scene = st().current;
    // Clears the pointers and gate times of the previous scene before any stage can read them.
    scene = TrackScene{};
    scene.track = track;
    // Stages may run after this function has returned, so they capture the name or index by value
    // and fetch the shared state through st() when they run.
    s.addLoadStage([track] { st().current.trackObjects = buildTrackGround(track); });
    for (int i = 0; i < carCount(); ++i)
        s.addLoadStage([i] { addCarTemplate(st().current.trackObjects, i); });
    s.addLoadStage([] {
        TrackScene& scene = st().current;
        auto* garage = GarageManager::Instance();
        // The entry, car and gate times then keep their defaults, and no installer runs.
        if (!garage) return;  // a bare track (previews, screenshots)
        scene.entry = garage->selectedGameType;
        scene.car = GarageManager::selectedCarIndex;
        // Must come before the shared objects are built, as these are handed the scaled times.
        scene.gateTimes = scaledGateTimes(scene.track);
        buildSharedRaceObjects(scene);
        // Loops over a copy, so an installer may add or remove installers without upsetting the
        // loop; such changes count from the next load.
        for (auto& i : std::vector<Installer>(installers()))
            if (!i.type || *i.type == scene.entry.gameType) i.install(scene);
    });
}

}  // namespace

RaceStartOptions& raceStartOptions() {
    return st().options;
}

const TrackScene& currentTrackScene() {
    return st().current;
}

// Ids count up from 1 and are not reused, so a stale id cannot remove an installer added later.
std::uint64_t addRaceObjectInstaller(std::optional<GameTypes> type, RaceObjectInstaller installer) {
    static std::uint64_t next = 1;
    installers().push_back({next, type, std::move(installer)});
    return next++;
}

void removeRaceObjectInstaller(std::uint64_t id) {
    // An unknown id matches nothing and leaves the list as it is.
    std::erase_if(installers(), [id](const Installer& i) { return i.id == id; });
}

void registerTrackScenes() {
    for (const std::string& name : trackNames()) {
        // Scenes already registered with this file's tag are skipped, so the function can be
        // called repeatedly. A name registered under another tag still goes on to registerScene().
        if (engine::SceneManager::registeredBy(name) == kBuilderName) continue;
        engine::SceneManager::registerScene(
            name, [name](engine::Scene& s) { buildTrackScene(s, name); }, kBuilderName);
    }
}

}  // namespace game
