/*
 * Assembles the garage scene in code and brings its screens to life. buildGarage first makes sure
 * the progress data and the GameManager exist, then sets up light, turntable and camera, and last
 * the canvas, whose GarageScreens component holds the shop and the turntable for the screens. When
 * that component starts, it announces cars opened by a level-up, restores the last played car and
 * connects the coin display. registerGarageScene ties the builder to the scene name.
 */
#include "game/garage/GarageScene.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiFactory.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/content/ProceduralMesh.h"
#include "game/data/CarRecords.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerDataObjects.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageCars.h"
#include "game/garage/GarageManager.h"
#include "game/garage/NewItemsManager.h"
#include "game/garage/Rotate.h"
#include "game/garage/ui/CarScreen.h"
#include "game/garage/ui/CosmeticShop.h"
#include "game/garage/ui/GarageUi.h"
#include "game/garage/ui/PerformanceShop.h"
#include "game/garage/ui/UnlockNotice.h"
#include "game/progression/CoinManager.h"

namespace game {

using engine::GameObject;
using engine::vec2;
using engine::vec4;
using namespace garage;
namespace ui = engine::ui;

namespace {

void buildGarage(engine::Scene&) {
    const std::string content = engine::Application::contentPath();
    // Progress comes first because the screens read the saved records. When the object is already
    // there, nothing is loaded from disk, so coming back to the garage does not replace the values
    // in memory.
    if (!GameObject::find("GoogleSaveManager")) {
        auto* progress = PlayerDataObjects::create(content);
        progress->LoadFromDisk();
    }
    // This object outlives the scene, so it is looked up first: a second visit keeps the existing
    // coin and garage managers with their state.
    if (!GameObject::find("GameManager")) {
        auto* gm = GameObject::create("GameManager");
        gm->tag = "GameManager";
        gm->addComponent<CoinManager>();
        gm->addComponent<GarageManager>();
        engine::dontDestroyOnLoad(gm);
    }
    // The render settings are shared state and not part of this scene, so fog is switched off
    // explicitly instead of relying on what was set before.
    auto& env = engine::RenderSettings::state();
    env.skyColor = vec4(0.16f, 0.18f, 0.24f, 1);
    env.ambientLight = vec4(0.5f, 0.52f, 0.58f, 1);
    env.fog = false;
    auto* sun = GameObject::create("Sun");
    sun->transform().setRotation(engine::math::euler(50, 140, 0));
    auto* light = sun->addComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->shadows = engine::Light::Shadows::Soft;

    auto* floor = GameObject::create("Floor");
    auto* fr = floor->addComponent<engine::MeshRenderer>();
    fr->mesh = content::procedural::box("Garage_floor", engine::vec3(30, 0.1f, 30));
    fr->materials = {std::make_shared<engine::Material>("Garage_floor")};
    fr->materials[0]->color = vec4(0.28f, 0.29f, 0.32f, 1);
    // Lowered by half of its 0.1 thickness, which puts the top of a centred box at y = 0.
    floor->transform().setPosition(engine::vec3(0, -0.05f, 0));
    auto* table = GameObject::create("Turntable");
    auto* tr = table->addComponent<engine::MeshRenderer>();
    tr->mesh = content::procedural::box("Garage_turntable", engine::vec3(5.6f, 0.12f, 5.6f));
    tr->materials = {std::make_shared<engine::Material>("Garage_turntable")};
    tr->materials[0]->color = vec4(0.55f, 0.57f, 0.6f, 1);
    // The drag area and the screens both get this same component, so they act on one turntable.
    auto* rotate = table->addComponent<Rotate>();
    // the car first shows three quarters on, its wheels and side in view
    table->transform().setRotation(engine::math::euler(0, 40, 0));

    auto* camGo = GameObject::create("MainCamera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->addComponent<engine::Camera>();
    cam->fieldOfView = 40;
    camGo->transform().setPosition(engine::vec3(1.2f, 2.6f, 9.5f));
    camGo->transform().lookAt(engine::vec3(-0.9f, 0.5f, 0));

    auto* canvas = ui::makeCanvas("MenuCanvas");
    // Fully transparent and far larger than a usual screen, so it can catch drags wherever no
    // control lies. It is made before the screens so that their controls come on top of it.
    auto* drag = ui::makeImage(canvas, "Turntable Drag Area", {0, 0}, {4000, 4000}, {0, 0, 0, 0});
    drag->gameObject().addComponent<TurntableDragArea>()->turntable = rotate;
    auto* screens = canvas->addComponent<GarageScreens>();
    screens->turntable = rotate;
    // Set before the screens are built and before start runs, since start and AnnounceNewCars use
    // the shop's catalogue without a null check.
    screens->shop = std::make_unique<garage::GaragePurchases>(garage::GaragePurchases::shipped());
    buildCarScreen(canvas, screens);
    buildPerformanceShop(canvas, screens);
    buildCosmeticShop(canvas, screens);
    // These are paths to widgets made by the three builders above, so pinning has to follow them,
    // and renaming a widget there means changing its path here.
    for (const char* p :
         {"Car Screen/CarName", "Car Screen/Locked Panel", "Performance Shop/Back", "Cosmetic Shop/Back"})
        pinToEdge(p, true);
    for (const char* p :
         {"Car Screen/BuyOrPlay", "Car Screen/Tune", "Car Screen/Modify", "Car Screen/Back",
          "Car Screen/SelectedCar", "Performance Shop/Category Button List", "Cosmetic Shop/Product List",
          "Cosmetic Shop/Shopping Cart", "Cosmetic Shop/BuyOrSave"})
        pinToEdge(p, false);
    // the notice goes over every screen; the manager reads the flags when it wakes
    auto* notice = buildUnlockNotice(canvas, screens);
    auto* items = canvas->addComponent<NewItemsManager>();
    // AnnounceNewCars later reaches the popup through this pointer.
    items->newCarAndMapController = notice;
    items->announcesMapsAndRaces = false;  // the map screen is the main menu's
}

}  // namespace

void GarageScreens::start() {
    AnnounceNewCars();
    int last = SaveManager::GetLastPlayedCar();
    // A saved index can fall outside the catalogue: with 5 cars, a stored 7 or -1 falls back to
    // car 0 before it is used as an index.
    if (last < 0 || last >= static_cast<int>(shop->catalog().cars.size())) last = 0;
    GarageManager::setCarIndex(last);
    ShowCar(last);
    if (auto* c = CoinManager::Instance()) {
        // CoinManager lives on the persistent GameManager, but this text belongs to the scene. The
        // pointer therefore has to be set again each time the garage starts.
        c->totalCoinText = child("Top Menu/Top Left Panel/TotalCoin")->getComponent<ui::Text>();
        c->oldCoin = SaveManager::GetTotalCoin();
    }
    setText("Top Menu/Top Left Panel/TotalCoin", coinFormat(SaveManager::GetTotalCoin()));
}

void GarageScreens::AnnounceNewCars() {
    // a level-up opens the cars of the new level: marked new and announced once
    if (!SaveManager::GetNewLevelUp()) return;
    auto* items = NewItemsManager::Instance();
    const int level = SaveManager::GetLevel();
    const auto& cars = shop->catalog().cars;
    int count = 0, first = 0;
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        // Only cars whose level equals the pilot level exactly are news; cars of lower levels are
        // passed over.
        if (cars[i].unlockAtLevel != level) continue;
        if (items) items->SetNewUnseenCar(i);
        ++count;
        if (first == 0) first = i;
    }
    // With no car at this level the function ends here and the level-up flag stays set.
    if (count == 0) return;
    if (items) {
        // The total is worked out after the loop has marked every matching car, and before the
        // popup is raised.
        items->CalculateTotalNewUnseenCar();
        if (items->newCarAndMapController)
            items->newCarAndMapController->HandleNewUnlockedPopupAction(0, first, count);
    }
    // Cleared even when there is no NewItemsManager to show the news, so the next start does not
    // count the same cars again.
    SaveManager::SetNewLevelUp(0);
}

namespace garage {
void registerGarageScene() {
    // The check makes repeated calls harmless: the builder is registered once per scene name.
    if (!engine::SceneManager::hasScene(CarSpecs::kGarageScene))
        engine::SceneManager::registerScene(CarSpecs::kGarageScene, buildGarage);
}
}  // namespace garage

}  // namespace game
