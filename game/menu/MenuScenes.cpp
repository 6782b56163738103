/*
 * Builds the start-up and main menu scenes in code and adds the race bar to the garage.
 * registerMenuScenes hands the two builders to the scene manager, which refers to them by scene
 * name. The start-up builder creates the objects that outlive a scene and starts the loader; the
 * menu builder then reads the save, fills WorldManager and TrackManager, and builds the screens
 * around one SwitchScreens on the canvas. The screen builders store their widgets in those
 * managers, so the managers must exist first, and the first world page is created after its
 * widgets. Buttons hold raw pointers to components of the same canvas.
 */
#include "game/menu/MenuScenes.h"

#include <string>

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
#include "game/ai/RaceOpponents.h"
#include "game/content/CarTemplates.h"
#include "game/content/ProceduralMesh.h"
#include "game/core/DebugModeControl.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerDataObjects.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageCars.h"
#include "game/garage/GarageManager.h"
#include "game/garage/GarageScene.h"
#include "game/garage/NewItemsManager.h"
#include "game/garage/ui/UnlockNotice.h"
#include "game/menu/LoadingScreen.h"
#include "game/menu/MenuAids.h"
#include "game/menu/MenuCamera.h"
#include "game/menu/MenuLocks.h"
#include "game/menu/MenuPopups.h"
#include "game/menu/StartupLoader.h"
#include "game/menu/SwitchScreens.h"
#include "game/menu/TrackManager.h"
#include "game/menu/WorldManager.h"
#include "game/progression/CoinManager.h"
#include "game/race/ui/HudStyle.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsAndAudio.h"
#include "game/settings/ui/SettingsPanel.h"

namespace game::menu {

namespace {

namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;
// Serves as this builder's identity: registerMenuScenes compares it with the recorded name to tell
// whether its own builders are already in place.
constexpr const char* kBuilderName = "game::menu::registerMenuScenes";

// A comma goes in wherever the number of digits left is a multiple of three. For 1234567 that is
// before the digits at index 1 and 4, giving "1,234,567". The sign is taken off first, so -1500
// becomes "-1,500" and the minus is not counted as a digit.
std::string thousands(int v) {
    std::string digits = std::to_string(v < 0 ? -v : v), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

// The menu garage's light and sky. The start-up scene takes them too: the sky picture is drawn
// once, behind the loading panel, and the menu finds it ready.
void applyMenuEnvironment() {
    auto& env = engine::RenderSettings::state();
    env.skyColor = {0.1f, 0.13f, 0.2f, 1};
    env.ambientLight = {0.48f, 0.5f, 0.58f, 1};
    env.fog = false;
}

void buildStartup(engine::Scene&) {
    applyMenuEnvironment();
    // the player-data and garage objects live for the whole run; a second start-up keeps them
    if (!GameProgress::Instance()) PlayerDataObjects::create(engine::Application::contentPath());
    // The check prevents a second GameManager when this scene is built again, since the first one
    // survives scene changes through dontDestroyOnLoad.
    if (!GarageManager::Instance()) {
        auto* gm = engine::GameObject::create("GameManager");
        gm->tag = "GameManager";
        gm->addComponent<GarageManager>();
        gm->addComponent<CoinManager>();
        engine::dontDestroyOnLoad(gm);
    }
    // The loading screen must exist before the loader is created, because the loader writes to
    // text fields borrowed from it.
    auto* ls = ensureLoadingScreen();
    ls->ShowLoadingPanel("Fetching driver data");
    auto* loader = engine::GameObject::create("Startup")->addComponent<StartupLoader>();
    loader->loadingText = ls->loadingText;
    loader->messageText = ls->messageText;
}

// The menu's 3D garage: the current car on a platform, lit, and the camera rig that glides
// between the screens' viewpoints.
MainMenuCamera* buildMenuGarage(SwitchScreens* screens) {
    applyMenuEnvironment();
    auto* sun = engine::GameObject::create("Sun");
    sun->transform().setRotation(engine::math::euler(50, 140, 0));
    auto* light = sun->addComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->shadows = engine::Light::Shadows::Soft;
    // The name also goes into the mesh and material names, so "Floor" yields "Menu_Floor". Give a
    // new box a name of its own, or it would share those names with another.
    auto box = [](const std::string& name, engine::vec3 size, engine::vec3 at, engine::vec4 colour) {
        auto* go = engine::GameObject::create(name);
        auto* r = go->addComponent<engine::MeshRenderer>();
        r->mesh = content::procedural::box("Menu_" + name, size);
        r->materials = {std::make_shared<engine::Material>("Menu_" + name)};
        r->materials[0]->color = colour;
        go->transform().setPosition(at);
        return go;
    };
    // The heights fit together: the floor, 0.1 thick and centred at -0.05, has its top at 0. The
    // platform, 0.14 thick and centred at 0.07, has its top at 0.14, which is the height the car
    // is placed at below.
    box("Floor", {40, 0.1f, 40}, {0, -0.05f, 0}, {0.22f, 0.23f, 0.27f, 1});
    box("BackWall", {40, 12, 0.2f}, {0, 6, 9}, {0.16f, 0.18f, 0.24f, 1});
    box("Platform", {6, 0.14f, 6}, {0, 0.07f, 0}, {0.5f, 0.52f, 0.56f, 1});
    // A negative index, meaning no usable selection, falls back to car 0.
    const int carIndex = std::max(0, GarageManager::selectedCarIndex);
    // A car that fails to build is logged and left out; the camera and the rest of the menu are
    // still made, so the player is not stuck without a menu.
    try {
        auto* tmpl = garage::buildCarTemplateWithSpecs(carIndex, content::CarRole::Player);
        auto* car = engine::instantiate(*tmpl, engine::vec3(0, 0.14f, 0), engine::math::euler(0, 200, 0));
        car->name = "DisplayCar";
        // The template is built for the player's role, so it may bring driving parts. Control is
        // switched off, the body made kinematic and the wheel colliders disabled, so that the car
        // stays on the platform as a display piece.
        if (auto* vc = car->getComponent<engine::VehicleController>()) {
            vc->canControl = false;
            vc->setEnabled(false);
        }
        if (auto* rb = car->getComponent<engine::Rigidbody>()) rb->setKinematic(true);
        for (auto* w : car->getComponentsInChildren<engine::WheelCollider>()) w->setEnabled(false);
        if (auto* spec = car->getComponent<CarSpecs>()) {
            // The id is set before the saved tuning is applied, so that the specs already say
            // which car they belong to when they look through the saved data.
            spec->id = carIndex;
            spec->SetToSavedTuneItems(SaveManager::GetCarJsonData());
        }
    } catch (const std::exception& e) {
        engine::Log::error(std::string("menu: the display car could not be built: ") + e.what());
    }
    // The camera is a child of the rig, and the rig stays at the origin where the car stands.
    // Turning the rig therefore swings the camera around the car, while the camera's own local
    // position sets distance and height.
    auto* rig = engine::GameObject::create("MenuCameraRig");
    auto* camGo = engine::GameObject::create("MainCamera", &rig->transform());
    camGo->tag = "MainCamera";
    auto* cam = camGo->addComponent<engine::Camera>();
    cam->fieldOfView = 40;
    camGo->transform().setLocalRotation(engine::math::euler(8, 0, 0));
    // each viewpoint: where the camera sits under the rig, and how the rig is turned
    auto view = [](const std::string& name, engine::vec3 camera, engine::vec3 rigEuler) {
        auto* go = engine::GameObject::create(name);
        go->transform().setLocalPosition(camera);
        go->transform().setLocalRotation(engine::math::euler(rigEuler));
        return &go->transform();
    };
    auto* mc = rig->addComponent<MainMenuCamera>();
    mc->mainCamera = camGo;
    mc->switchScreens = screens;
    // In this view the camera sits 8.5 units back, 1.9 up and 2.3 to the side, and the rig is
    // turned 20 degrees about the vertical axis. The objects are plain markers: their transforms
    // carry the numbers and nothing is drawn at them.
    mc->mainMenuPosition = view("MainMenuPosition", {-2.3f, 1.9f, -8.5f}, {0, 20, 0});
    mc->mapSelectPosition = view("MapSelectPosition", {0, 3.6f, -13}, {10, 335, 0});
    mc->carSelectPosition = view("CarSelectPosition", {0, 1.6f, -8}, {0, 0, 0});
    mc->perfromancePosition = view("PerformancePosition", {0, 1.2f, -6}, {0, 90, 0});
    // start where the menu opens
    camGo->transform().setLocalPosition(mc->mainMenuPosition->localPosition());
    // The marker has no parent, so its local rotation can be used directly as the rig's world
    // rotation.
    rig->transform().setRotation(mc->mainMenuPosition->localRotation());
    return mc;
}

void buildTopMenu(engine::GameObject* canvas, SwitchScreens* screens) {
    auto* coins =
        ui::makePanel(canvas, "Coins", anchor::TopLeft, {hud::Margin, -14}, {250, 56}, hud::Backing);
    auto* coinText =
        ui::addLabel(&coins->gameObject(), thousands(SaveManager::GetTotalCoin()), 30, hud::Yellow);
    // The coin manager outlives the menu, so it has to be pointed at the label of the newly built
    // canvas. Setting oldCoin to the total already on the label makes both start from the same
    // amount.
    if (auto* cm = CoinManager::Instance()) {
        cm->totalCoinText = coinText;
        cm->oldCoin = SaveManager::GetTotalCoin();
    }
    auto* level =
        ui::makePanel(canvas, "Level", anchor::TopLeft, {hud::Margin + 260, -14}, {170, 56}, hud::Backing);
    ui::addLabel(&level->gameObject(), "LEVEL " + std::to_string(SaveManager::GetLevel()), 28, hud::White);
    const engine::vec2 size{160, 56};
    float x = -hud::Margin;
    // Buttons are laid out from the right edge inwards: x moves left by 170, the 160 width plus a
    // gap of 10, after each one. SETTINGS is therefore rightmost and PLAY leftmost, and reordering
    // the calls reorders the row. The lambda may capture x by reference because it is not kept
    // after this function.
    auto button = [&](const char* name, const char* caption, std::function<void()> fn) {
        auto* b = ui::makeAnchoredButton(canvas, name, caption, anchor::TopRight, {x, -14}, size,
                                         std::move(fn), hud::ButtonColour);
        x -= size.x + 10;
        return &b->gameObject();
    };
    screens->settingsButton =
        button("SettingsButton", "SETTINGS", [screens] { screens->ShowSettingsPanel(); });
    screens->pilotButton = button("PilotButton", "PILOT", [screens] { screens->ShowUserInfoPanel(); });
    screens->carButton =
        button("CarButton", "GARAGE", [screens] { screens->SwitchScreenToCarSelectionFromTopMenu(); });
    screens->mapButton = button("MapButton", "PLAY", [screens] { screens->switchScreenToSelectLevel(); });
}

// "NEW" on a button: a small badge at its top-right corner.
void badge(engine::GameObject* button, bool on) {
    auto* b = ui::makePanel(button, "New", anchor::TopRight, {8, 10}, {64, 28}, {0.85f, 0.1f, 0.1f, 1});
    ui::addLabel(&b->gameObject(), "NEW", 20, hud::White);
    // The badge is built in both cases and merely hidden when there is nothing new, so the object
    // can be found under the button either way.
    b->gameObject().setActive(on);
}

engine::GameObject* buildMainScreen(engine::GameObject* canvas, SwitchScreens* screens, bool newWorld,
                                    bool newCar) {
    auto* s = &ui::makeStretched(canvas, "MainMenu")->gameObject();
    ui::makeLabel(s, "Title", "GATERUSH", anchor::Left, {50, 150}, {620, 120}, 96, hud::Yellow, 3);
    const int earned = SaveManager::GetEarnedStars();
    // Once the Challenging state is not 0, the stars are counted against the total that includes
    // Challenging ones. Until then the goal is the smaller set, the same GetTotalStars value that
    // the Challenging locks ask for.
    const int total = SaveManager::GetChallengingUnlockState() != 0
                          ? SaveManager::GetTotalStarsWithChallenging()
                          : SaveManager::GetTotalStars();
    ui::makeLabel(s, "StarsCaption", "STARS", anchor::Left, {60, 75}, {140, 50}, 30, hud::White,
                  hud::Outline);
    ui::makeLabel(s, "TotalStars", std::to_string(earned) + " / " + std::to_string(total), anchor::Left,
                  {200, 75}, {260, 50}, 34, hud::Yellow, hud::Outline);
    ui::makeIcon(s, "TotalStarsIcon", ui::Icon::Star, anchor::Left, {14, 75}, 42);
    auto* play = ui::makeAnchoredButton(s, "PlayButton", "PLAY", anchor::Left, {60, -30}, {380, 100},
                                        [screens] { screens->switchScreenToSelectLevel(); },
                                        {0.1f, 0.5f, 0.2f, 0.95f});
    badge(&play->gameObject(), newWorld);
    auto* garage = ui::makeAnchoredButton(
        s, "GarageButton", "GARAGE", anchor::Left, {60, -150}, {380, 90},
        [screens] { screens->SwitchScreenToCarSelectionFromTopMenu(); }, hud::ButtonColour);
    badge(&garage->gameObject(), newCar);
    ui::makeLabel(s, "Hint", "Drag to look around", anchor::BottomRight, {-hud::Margin, hud::Margin},
                  {360, 36}, 24, hud::White, hud::Outline);
    return s;
}

engine::GameObject* buildMapScreen(engine::GameObject* canvas, SwitchScreens* screens, WorldManager* wm) {
    auto* s = &ui::makeStretched(canvas, "SelectMapScreen")->gameObject();
    // The labels start blank because WorldManager fills them for the world being shown.
    // buildMainMenu must therefore run this builder before it calls CreateWorldPanel.
    wm->worldNameText =
        ui::makeLabel(s, "WorldName", "", anchor::Top, {0, -96}, {700, 80}, 56, hud::White, hud::Outline);
    auto* nb = ui::makePanel(s, "NewWorld", anchor::Top, {0, -176}, {200, 36}, {0.85f, 0.1f, 0.1f, 1});
    ui::addLabel(&nb->gameObject(), "NEW WORLD", 24, hud::White);
    wm->newWorldBadge = &nb->gameObject();
    // the row stays clear of the world arrows at the 1280-unit width
    wm->trackButtonsContainer = &ui::makeRect(s, "TrackButtons", {0, -50}, {1060, 280})->gameObject();
    // Shares its centre and its height of 280 with the track row, so a locked world shows this
    // panel where its tracks would be.
    auto* lock = ui::makePanel(s, "LockPanel", anchor::Center, {0, -50}, {760, 280}, {0, 0, 0, 0.8f});
    wm->lockPanel = &lock->gameObject();
    ui::makeLabel(wm->lockPanel, "Title", "LOCKED", anchor::Top, {0, -20}, {700, 70}, 54, hud::Red,
                  hud::Outline);
    ui::makeLabel(wm->lockPanel, "Caption", "Stars needed to open this world", anchor::Center, {0, 10},
                  {700, 44}, 30, hud::White);
    wm->requiredStarCountText = ui::makeLabel(wm->lockPanel, "RequiredStars", "", anchor::Center, {0, -45},
                                              {300, 60}, 48, hud::Yellow, hud::Outline);
    wm->lockProgressText =
        ui::makeLabel(wm->lockPanel, "Progress", "", anchor::Bottom, {0, 20}, {700, 44}, 32, hud::Yellow);
    // The row is 1060 wide and centred, which leaves 110 units on either side of a 1280 canvas for
    // a 70-unit arrow and its margin. Widening the row or the arrows eats into that space.
    wm->nextWorldButton = &ui::makeAnchoredButton(
                               s, "NextWorld", ">", anchor::Right, {-hud::Margin, -50}, {70, 140},
                               [wm] { wm->goToNextWorld(); }, hud::ButtonColour)
                               ->gameObject();
    wm->backWorldButton = &ui::makeAnchoredButton(
                               s, "BackWorld", "<", anchor::Left, {hud::Margin, -50}, {70, 140},
                               [wm] { wm->goToPreviousWorld(); }, hud::ButtonColour)
                               ->gameObject();
    ui::makeAnchoredButton(
        s, "Back", "BACK", anchor::BottomLeft, {hud::Margin, hud::Margin}, {220, 80},
        [screens] { screens->switchScreenToMainMenu(); }, hud::ButtonColour);
    return s;
}

engine::GameObject* buildGameTypeScreen(engine::GameObject* canvas, SwitchScreens* screens,
                                        TrackManager* tm) {
    auto* s = &ui::makeStretched(canvas, "SelectTrackScreen")->gameObject();
    // a wide phone leaves 652 canvas units of height: the titles sit high, the grid between
    tm->trackNameText =
        ui::makeLabel(s, "TrackName", "", anchor::Top, {0, -80}, {640, 64}, 50, hud::White, hud::Outline);
    tm->worldNameText =
        ui::makeLabel(s, "WorldName", "", anchor::Top, {0, -138}, {640, 38}, 28, hud::White, hud::Outline);
    tm->trackTotalStarsText = ui::makeLabel(s, "TotalStars", "", anchor::TopRight, {-hud::Margin, -96},
                                            {280, 50}, 32, hud::Yellow, hud::Outline);
    tm->trackTotalScoreText = ui::makeLabel(s, "TotalScore", "", anchor::TopLeft, {hud::Margin, -96},
                                            {280, 50}, 32, hud::White, hud::Outline);
    // The grid is 350 high and centred 34 below the middle, so it spans from 141 above to 209
    // below. On a canvas 652 high, with 326 units to either edge, that leaves the rest for the
    // titles above and the buttons and notice below.
    tm->gameTypeContainer = &ui::makeRect(s, "GameTypes", {0, -34}, {1100, 350})->gameObject();
    // between BACK (left) and the leaderboard panel (right)
    auto* notice =
        ui::makePanel(s, "LockedNotice", anchor::Bottom, {-40, hud::Margin}, {600, 80}, {0, 0, 0, 0.85f});
    tm->lockedNotice = &notice->gameObject();
    tm->lockedNoticeText =
        ui::makeLabel(tm->lockedNotice, "Text", "", anchor::Top, {0, -6}, {580, 36}, 26, hud::White);
    tm->lockedNoticeProgress =
        ui::makeLabel(tm->lockedNotice, "Progress", "", anchor::Bottom, {0, 6}, {580, 32}, 26, hud::Yellow);
    // Hidden at first; TrackManager holds the panel and both of its texts.
    tm->lockedNotice->setActive(false);
    ui::makeAnchoredButton(
        s, "Back", "BACK", anchor::BottomLeft, {hud::Margin, hud::Margin}, {200, 80},
        [screens] { screens->switchScreenToSelectLevel(); }, hud::ButtonColour);
    // The leaderboard is built inside this screen, so switching the screen off hides it as well.
    buildTrackLeaderboardPanel(s, tm);
    return s;
}

engine::GameObject* buildSettings(engine::GameObject* canvas, SwitchScreens* screens) {
    installSettingsAndAudio();
    auto* panel = &ui::makeStretched(canvas, "SettingsPanel")->gameObject();
    auto* gs = buildSettingsPanel(panel);
    auto* manager = panel->addComponent<SettingsManager>();
    manager->panel = panel;
    screens->settingsManager = manager;
    // Closing takes both steps: the manager hides the panel itself, and SwitchScreens is told so
    // that its own idea of what is open stays in step.
    gs->onClosed = [manager, screens] {
        manager->HidePanel();
        screens->ClosePanelsFromUI();
    };
    panel->setActive(false);
    return panel;
}

// What an update brought (new worlds and cars), once, after the start-up that merged it.
void buildWhatsNew(engine::GameObject* canvas) {
    // This is a reference to the shared news, not a copy, which is what lets the reset below take
    // effect for later menu builds.
    auto& news = startupNews();
    if (news.newWorlds.empty() && news.newCars.empty()) return;
    std::string text;
    for (auto& w : news.newWorlds) text += "New world: " + w + "\n";
    for (auto& c : news.newCars) text += "New car: " + c + "\n";
    // Cleared after the text has been put together, since the lists are its source. A return to
    // the menu then finds them empty and builds no pop-up.
    news = {};
    auto* pop = &ui::makeStretched(canvas, "WhatsNew")->gameObject();
    pop->addComponent<ui::Image>()->color = {0, 0, 0, 0.6f};
    auto* panel =
        &ui::makePanel(pop, "Panel", anchor::Center, {0, 0}, {720, 380}, {0.09f, 0.11f, 0.18f, 0.97f})
             ->gameObject();
    ui::makeLabel(panel, "Title", "NEW IN THIS VERSION", anchor::Top, {0, -20}, {680, 64}, 44, hud::Yellow,
                  hud::Outline);
    ui::makeLabel(panel, "Text", text, anchor::Center, {0, 10}, {680, 170}, 30, hud::White);
    ui::makeAnchoredButton(panel, "Close", "OK", anchor::Bottom, {0, 24}, {240, 76},
                           [pop] { pop->setActive(false); }, {0.1f, 0.55f, 0.2f, 0.95f});
}

// Worlds the stars have opened and the Challenging races are announced over the menu; the
// notice's button goes to the new world's page, or to the first track's Challenging races.
void buildMenuUnlockNotice(engine::GameObject* canvas, SwitchScreens* screens, WorldManager* wm,
                           TrackManager* tm) {
    auto* notice = buildUnlockNotice(canvas, nullptr);
    // The map screen is opened first and the world chosen second, so GoToWorld works on the screen
    // the player is looking at.
    notice->onGoToMap = [screens, wm](int mapIndex) {
        screens->switchScreenToSelectLevel();
        wm->GoToWorld(mapIndex);
    };
    notice->onGoToRace = [screens, wm, tm] {
        screens->switchScreenToSelectLevel();
        wm->GoToWorld(0);
        // With no world or no track there is nothing to index, so the player is left on the map
        // screen instead of being taken to a track page.
        if (wm->worldContainer.empty() || wm->worldContainer[0].trackContainer.empty()) return;
        screens->switchScreenToSelectGameType();
        tm->CreateTrackPanel(wm->worldContainer[0].trackContainer[0], wm->worldContainer[0].worldName);
    };
    auto* items = canvas->addComponent<NewItemsManager>();
    items->newCarAndMapController = notice;
}

bool anyNewWorld(const std::vector<World>& worlds, int earned) {
    // The seen list and the worlds are matched by index, and the loop stops at the end of the
    // shorter one. A value of 2 counts as seen. The unlock test gets false for unlockAll, so a
    // world is announced on the strength of its stars alone.
    const auto unseen = SaveManager::GetUnseenMapJsonData();
    for (std::size_t i = 0; i < unseen.mapList.size() && i < worlds.size(); ++i)
        if (unseen.mapList[i].isMapSeen != 2 && worldUnlocked(worlds[i], earned, false)) return true;
    return false;
}

bool anyNewCar() {
    for (auto& c : SaveManager::GetUnclickedTuneItems().carListForUnclickedItems)
        if (c.isCarSeen == 1) return true;
    return false;
}

void buildMainMenu(engine::Scene&) {
    auto* canvas = ui::makeCanvas("MenuCanvas");
    auto* screens = canvas->addComponent<SwitchScreens>();
    auto* wm = canvas->addComponent<WorldManager>();
    auto* tm = canvas->addComponent<TrackManager>();
    // The three components sit on one canvas and refer to each other, so the links are made before
    // the screen builders run.
    screens->worldManager = wm;
    screens->trackManager = tm;
    wm->switchScreens = screens;
    tm->switchScreens = screens;

    // the drag panel lies under every screen: a drag on the empty parts turns the camera
    auto* drag = ui::makeImage(canvas, "RotateCameraPanel", {0, 0}, {4000, 4000}, {0, 0, 0, 0});
    auto* rotate = drag->gameObject().addComponent<RotateCamera>();
    auto* menuCamera = buildMenuGarage(screens);
    // The menu camera component sits on the rig, so its transform is the rig's. A drag therefore
    // turns the view about the car instead of spinning the camera on the spot.
    rotate->cameraEmptyGO = &menuCamera->transform();
    menuCamera->rotateCameraPanel = &drag->gameObject();

    // the design tree as the start-up scene's world container holds it (indexes set), else the file
    if (auto* container = engine::GameObject::find("WorldContainer"))
        if (auto* c = container->getComponent<WorldContainer>()) wm->worldContainer = c->worldContainer;
    // Reached when the start-up container is absent or empty. The indexes are set before the list
    // is copied into the manager; copying first would leave the manager's worlds without them.
    if (wm->worldContainer.empty()) {
        WorldContainer c;
        c.worldContainer = WorldContainer::LoadDesign(engine::Application::contentPath());
        c.SetWorldIndexes();
        wm->worldContainer = c.worldContainer;
    }
    // The save is read once and copied into both managers, so they start from the same progress.
    const auto stored = SaveManager::GetWorldJsonData();
    wm->allWorldsClassForJson = stored;
    wm->earnedStars = SaveManager::GetEarnedStars();
    // A pointer to the world manager's own list, not a copy, so that list has to live as long as
    // the track manager uses it.
    tm->worlds = &wm->worldContainer;
    tm->allWorldsClassForJson = stored;
    tm->earnedStars = wm->earnedStars;
    tm->totalStars = SaveManager::GetTotalStars();
    tm->challengingState = SaveManager::GetChallengingUnlockState();
    // Without a debug control object this is false and the normal locks apply.
    tm->unlockAll = DebugModeControl::Instance && DebugModeControl::Instance->UnlockAllGameTypes();

    // Worked out before CreateWorldPanel runs below, because that call marks the shown world as
    // seen and could wipe out the very news the badge is for.
    const bool newWorld = anyNewWorld(wm->worldContainer, wm->earnedStars);
    screens->mainMenu = buildMainScreen(canvas, screens, newWorld, anyNewCar());
    screens->selectMapScreen = buildMapScreen(canvas, screens, wm);
    screens->selectTrackScreen = buildGameTypeScreen(canvas, screens, tm);
    buildTopMenu(canvas, screens);
    screens->userInfoPanel = buildPilotPanel(canvas, screens);
    screens->settingsPanel = buildSettings(canvas, screens);
    buildFirstTimePopUps(canvas, screens);
    buildOldUserPopUp(canvas);
    buildWhatsNew(canvas);
    buildMenuAids(canvas, screens);
    buildMenuUnlockNotice(canvas, screens, wm, tm);
    // Opens on the last played world. It needs the labels and containers that buildMapScreen
    // stored, so it has to come after the screens are built.
    wm->CreateWorldPanel(SaveManager::GetLastPlayedMap());
    // the world page marked its world seen; the main screen's badge still tells of it
    screens->switchScreenToMainMenu();
}

}  // namespace

void addGarageRaceBar() {
    auto* canvas = engine::GameObject::find("MenuCanvas");
    // Does nothing without a menu canvas. A second call while the bar is still there also returns,
    // so the buttons are not doubled.
    if (!canvas || canvas->transform().find("MenuBar")) return;
    auto* bar = &ui::makeStretched(canvas, "MenuBar")->gameObject();
    auto* back = ui::makeAnchoredButton(
        bar, "MainMenuButton", "BACK", anchor::TopRight, {-hud::Margin, -14}, {170, 64},
        [] {
            // The garage gets to finish first, and then the menu leaves the car screen. Without a
            // garage object the second step still runs, so the player can get back.
            if (auto* g = engine::GameObject::findObjectOfType<GarageScreens>()) g->BackToMainMenu();
            SwitchScreens::BackFromCarSelectionScreen();
        },
        hud::ButtonColour);
    (void)back;
    auto* notice = ui::makePanel(bar, "Notice", anchor::Top, {0, -90}, {640, 50}, {0, 0, 0, 0.8f});
    auto* noticeText = ui::addLabel(&notice->gameObject(), "", 26, hud::White);
    notice->gameObject().setActive(false);
    // RACE is offered when the player came here by way of a map; otherwise the bar has just BACK.
    // This is read once, while the bar is built, so isMapSelected has to be set before the call.
    if (!SwitchScreens::isMapSelected) return;
    ui::makeAnchoredButton(bar, "Race", "RACE", anchor::TopRight, {-hud::Margin - 180, -14}, {220, 64},
                           [notice, noticeText] {
                               auto* g = engine::GameObject::findObjectOfType<GarageScreens>();
                               // The car on show may differ from the selected one. BackToMainMenu
                               // is given the chance to make it the selection, and the indexes are
                               // compared again: if they still differ, the notice appears and no
                               // race starts. When they already match, or there is no garage
                               // object, the race goes ahead with the current selection.
                               if (g && g->currentCarIndex != GarageManager::selectedCarIndex) {
                                   g->BackToMainMenu();  // an owned car becomes the racing car
                                   if (g->currentCarIndex != GarageManager::selectedCarIndex) {
                                       noticeText->text = "Buy this car or choose one you own";
                                       notice->gameObject().setActive(true);
                                       return;
                                   }
                               }
                               auto* ls = LoadingScreen::Instance;
                               if (!ls) return;
                               // Opponents are installed before the level load is started, so they
                               // are in place for the race scene. The scene name is read at the
                               // moment of the tap, so a track picked after the bar was built is
                               // respected.
                               installOpponents();
                               ls->ShowLoadingPanelForTrackLoading();
                               ls->LoadALevel(TrackManager::sceneToLoad);
                           },
                           {0.1f, 0.55f, 0.2f, 0.95f});
}

void registerMenuScenes() {
    // Repeated calls change nothing, because the recorded builder name already matches. If the
    // scene was registered under another name, or not at all, this builder takes it over. The two
    // scenes are checked separately, so one can be replaced without the other.
    if (engine::SceneManager::registeredBy(kStartupScene) != kBuilderName)
        engine::SceneManager::registerScene(kStartupScene, buildStartup, kBuilderName);
    if (engine::SceneManager::registeredBy(kMainMenuScene) != kBuilderName)
        engine::SceneManager::registerScene(kMainMenuScene, buildMainMenu, kBuilderName);
}

}  // namespace game::menu
