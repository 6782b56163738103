/*
 * Keeps one settings manager alive across scenes and applies the saved settings to the current
 * scene and its cars. Each scene load drops the pointers to the previous cars and looks up the
 * scene's skid mark and mini-map objects; the AI cars event then fills the car lists and applies
 * the settings to them. The setters work on those cached pointers and skip missing ones, so the
 * settings panel can call them too. The lists must be filled before the setters run, or the cars
 * keep their old state.
 */
#include "game/settings/GameSettingsManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "game/data/SaveManager.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/settings/AudioManager.h"
#include "game/settings/CameraClipOverride.h"
#include "game/settings/HeadLights.h"
#include "game/settings/ui/SettingsPanel.h"

namespace game {

namespace {
// Accepts null because a scene may lack the object, as a menu lacks blob shadows.
void setActive(engine::GameObject* go, bool on) {
    if (go) go->setActive(on);
}
// Gives null both for a null object and for a path that is not found, so callers need a single
// test.
engine::GameObject* childOf(engine::GameObject* go, const char* path) {
    if (!go) return nullptr;
    auto* t = go->transform().find(path);
    return t ? &t->gameObject() : nullptr;
}
}  // namespace

void GameSettingsManager::awake() {
    // A later copy destroys its own object and returns before subscribing, so scene loads are
    // handled once.
    if (instance && instance != this) {
        engine::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(&gameObject());
    sceneLoaded_ =
        engine::SceneManager::sceneLoaded().subscribe([this](engine::Scene& s) { handleSceneLoaded(s); });
}

void GameSettingsManager::start() {
    if (instance != this) return;
    // The subscription made in awake hears later loads only; the scene already open is handled
    // here by hand.
    handleSceneLoaded(engine::SceneManager::activeScene());
}

void GameSettingsManager::onEnable() {
    // kept for the whole run, as the manager is
    if (instance == this || !instance)
        EventManager::OnAICarsCreated.add(this, &GameSettingsManager::HandleAICarIsLoadedAction);
}

void GameSettingsManager::onDestroy() {
    EventManager::OnAICarsCreated.remove(this, &GameSettingsManager::HandleAICarIsLoadedAction);
    // Only the manager in charge clears the pointer. A duplicate being destroyed must leave the
    // live one reachable.
    if (instance == this) instance = nullptr;
}

void GameSettingsManager::handleSceneLoaded(engine::Scene& scene) {
    // the manager starts before the start-up scene: the quality is set when the menu first shows
    if (!qualityAppliedInMenu_ && scene.name() == "MainMenu") {
        // Set once and not reset, so coming back to the menu later does not set the quality level
        // again.
        qualityAppliedInMenu_ = true;
        SetQualitySettings();
    }
    // These belong to the previous scene's cars. They stay empty until the AI cars event, and the
    // setters test for that.
    playerCarController = nullptr;
    allCarControllers.clear();
    playerBlobShadow = nullptr;
    bodyRenderer = nullptr;
    bodyMaterial.reset();
    aiBlobShadows.clear();
    headLights.clear();
    playerHeadLights = nullptr;
    skidmarksManager = engine::GameObject::find("SkidmarksManager");
    if (auto* cam = engine::GameObject::findWithTag("MainCamera");
        cam && cam->getComponent<engine::Camera>() && !cam->getComponent<CameraClipOverride>()) {
        auto* clip = cam->addComponent<CameraClipOverride>();
        // Appended, not assigned, because the component's awake adds a scene of its own. The list
        // has to be complete before the component's start compares it with the active scene.
        clip->scenesToOverride.insert(clip->scenesToOverride.end(), farViewScenes.begin(),
                                      farViewScenes.end());
    }
    miniMap = engine::GameObject::find("MenuCanvas/MiniMap Mother");
    // the race screen: its mini-map, and the settings panel that its pause panel opens
    if (auto* screens = engine::GameObject::findObjectOfType<SwitchScreensInGame>(true)) {
        // The lookup by path has priority; the race screen's own reference fills in when that
        // finds nothing.
        if (!miniMap) miniMap = screens->miniMap;
        if (screens->settingsPanel && screens->pausePanel) attachSettingsPanel(*screens);
    }
}

// Rebuilds the lists from empty, so a second event replaces the cars instead of adding them twice.
// With a null carGO the player's pointers end up null, and the car control, smoke and reflection
// setters then do nothing.
void GameSettingsManager::HandleAICarIsLoadedAction(engine::GameObject* carGO, const CarOrderMap& aiCars) {
    allCarControllers.clear();
    aiBlobShadows.clear();
    for (auto& [ai, order] : aiCars) {
        (void)order;
        if (!ai) continue;
        if (auto* c = ai->getComponent<engine::VehicleController>()) allCarControllers.push_back(c);
        if (auto* b = childOf(ai, "Blob Shadow")) aiBlobShadows.push_back(b);
    }
    playerCarController = carGO ? carGO->getComponent<engine::VehicleController>() : nullptr;
    if (playerCarController) allCarControllers.push_back(playerCarController);
    playerBlobShadow = childOf(carGO, "Blob Shadow");
    auto* body = childOf(carGO, "Chassis/Body");
    bodyRenderer = body ? body->getComponent<engine::MeshRenderer>() : nullptr;
    bodyMaterial.reset();
    // The loop does not stop at a match, so the last material with "bodycolor" in its name is
    // kept. SetReflectionSettings changes its gloss.
    if (bodyRenderer)
        for (auto& m : bodyRenderer->materials)
            if (m && m->name.find("bodycolor") != std::string::npos) bodyMaterial = m;

    // every car's headlights (the player's also light the road) and sounds on the car volume
    headLights.clear();
    for (auto& [ai, order] : aiCars) {
        (void)order;
        if (auto* h = HeadLights::attachTo(ai, false)) headLights.push_back(h);
        if (AudioManager::instance) AudioManager::instance->RouteCarSounds(ai);
    }
    playerHeadLights = HeadLights::attachTo(carGO, true);
    if (playerHeadLights) headLights.push_back(playerHeadLights);
    if (AudioManager::instance) AudioManager::instance->RouteCarSounds(carGO);

    // Has to come after the lists are filled. Headlights are absent here because
    // HeadLights::attachTo already brings in the saved state.
    SetCarControl(SaveManager::GetCarControlSetting());
    SetSkidmark(SaveManager::GetSkidmarskSetting());
    SetSmokeSettings(SaveManager::GetSmokeSetting());
    SetMinimapSettings(SaveManager::GetMinimapSetting());
    SetReflectionSettings(SaveManager::GetReflectionSetting());
    SetQualitySettings();
}

// 0 turns both special inputs off, 1 steers by accelerometer and 2 by the on-screen wheel, the
// order of the panel's ARROWS, TILT and WHEEL. Other values change nothing, and neither does a car
// without a mobile controller.
void GameSettingsManager::SetCarControl(int value) {
    if (!playerCarController || !playerCarController->mobileController) return;
    switch (value) {
        case 2:
            engine::Log::info("habura wheel");
            playerCarController->useAccelerometerForSteer = false;
            playerCarController->steeringWheelControl = true;
            break;
        case 1:
            playerCarController->useAccelerometerForSteer = true;
            playerCarController->steeringWheelControl = false;
            break;
        case 0:
            playerCarController->useAccelerometerForSteer = false;
            playerCarController->steeringWheelControl = false;
            break;
        default:
            break;
    }
}

void GameSettingsManager::SetSmokeSettings(bool value) {
    if (!playerCarController) return;
    for (auto* c : allCarControllers)
        if (c) c->smoke = value;
}

void GameSettingsManager::SetSkidmark(bool value) {
    setActive(skidmarksManager, value);
}

void GameSettingsManager::SetMinimapSettings(bool value) {
    setActive(miniMap, value);
}

// Probes and paint change together: gloss is 0.95 with reflections and 0 without. Nothing happens
// until the cars event has found the player's body renderer.
void GameSettingsManager::SetReflectionSettings(bool value) {
    if (!bodyRenderer) return;
    for (auto* p : engine::GameObject::findObjectsOfType<engine::ReflectionProbe>(true))
        p->mode = value ? engine::ReflectionProbe::Mode::Blend : engine::ReflectionProbe::Mode::Off;
    if (bodyMaterial) bodyMaterial->setFloat("_Glossiness", value ? 0.95f : 0.0f);
}

void GameSettingsManager::SetHeadLights(bool value) {
    for (auto* h : headLights)
        if (h) h->ChangeHeadLightState(value);
}

// Each anti-aliasing step spans two levels, the upper one for shadow setting 2. Anti-aliasing 1
// with shadows 2 gives 6 + 2 + 1 = 9, while shadows 0 or 1 give 8. The valid results run from 6 to
// 11.
int GameSettingsManager::QualityLevelFor(int shadows, int antiAlias) {
    if (antiAlias < 0 || antiAlias > 2) return -1;
    return 6 + 2 * antiAlias + (shadows == 2 ? 1 : 0);
}

void GameSettingsManager::SetQualitySettings() {
    // Read from the store, not passed in, so a new choice must be saved before this is called.
    const int shadows = SaveManager::GetShadowSetting();
    const int level = QualityLevelFor(shadows, SaveManager::GetAntiAliasSetting());
    if (level >= 0) engine::QualitySettings::setQualityLevel(level, true);
    // Setting 1 gives the player and the AI cars blob shadows, 2 keeps them for the AI cars only,
    // and 0 hides them. As 0 and 1 share an engine level, the blobs are what sets those two apart
    // here.
    setActive(playerBlobShadow, shadows == 1);
    for (auto* b : aiBlobShadows) setActive(b, shadows == 1 || shadows == 2);
}

}  // namespace game
