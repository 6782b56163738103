#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/EventManager.h"

namespace game {

class HeadLights;

// Applies the saved settings to the engine and to a race's cars: the quality level at the first
// menu start, everything once a race's AI cars exist, and what changed when the panel saves.
class GameSettingsManager : public engine::Component {
  public:
    static inline GameSettingsManager* instance = nullptr;

    engine::VehicleController* playerCarController = nullptr;
    std::vector<engine::VehicleController*> allCarControllers;  // AI cars first, the player's last
    engine::GameObject* skidmarksManager = nullptr;
    engine::GameObject* miniMap = nullptr;
    engine::GameObject* playerBlobShadow = nullptr;
    engine::MeshRenderer* bodyRenderer = nullptr;
    std::shared_ptr<engine::Material> bodyMaterial;
    std::vector<engine::GameObject*> aiBlobShadows;
    // The race cars' headlight groups (the player's last).
    std::vector<HeadLights*> headLights;
    HeadLights* playerHeadLights = nullptr;
    // Scenes whose race camera sees farther: the airports' long runways.
    std::vector<std::string> farViewScenes{"Airport_1", "Airport_2"};

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

    void HandleAICarIsLoadedAction(engine::GameObject* carGO, const CarOrderMap& aiCarsAndOrders);
    void SetCarControl(int value);
    void SetSmokeSettings(bool value);
    void SetSkidmark(bool value);
    void SetMinimapSettings(bool value);
    void SetReflectionSettings(bool value);
    void SetQualitySettings();
    void SetHeadLights(bool value);
    void SetSavedGameSettings() { SetQualitySettings(); }

    // The engine level for shadows and anti-aliasing; -1 leaves it as it is (anti-aliasing
    // outside 0..2).
    static int QualityLevelFor(int shadows, int antiAlias);

  private:
    void handleSceneLoaded(engine::Scene& scene);
    engine::Signal<engine::Scene&>::Subscription sceneLoaded_;
    bool qualityAppliedInMenu_ = false;
};

}  // namespace game
