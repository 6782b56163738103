#include "game/menu/MenuScenes.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DebugModeControl.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerDataObjects.h"
#include "game/data/SaveManager.h"
#include "game/garage/GarageManager.h"
#include "game/menu/StartupLoader.h"
#include "game/menu/SwitchScreens.h"
#include "game/menu/TrackManager.h"
#include "game/menu/WorldManager.h"
#include "game/race/ui/HudStyle.h"

namespace game::menu {

namespace {

namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;
constexpr const char* kBuilderName = "game::menu::registerMenuScenes";
const engine::vec4 kBackdrop{0.05f, 0.07f, 0.12f, 1};

void buildStartup(engine::Scene&) {
    // the player-data and garage objects live for the whole run; a second start-up keeps them
    if (!GameProgress::Instance()) PlayerDataObjects::create(engine::Application::contentPath());
    if (!GarageManager::Instance()) {
        auto* gm = engine::GameObject::create("GameManager");
        gm->tag = "GameManager";
        gm->addComponent<GarageManager>();
    }
    auto* canvas = ui::makeCanvas("LoadingCanvas");
    auto* panel = &ui::makeStretched(canvas, "LoadingPanel")->gameObject();
    panel->addComponent<ui::Image>()->color = kBackdrop;
    auto* title = ui::makeLabel(panel, "LoadingText", "LOADING", anchor::Center, {0, 50}, {900, 90}, 64,
                                hud::White, hud::Outline);
    auto* message =
        ui::makeLabel(panel, "MessageText", "", anchor::Center, {0, -40}, {900, 60}, 34, hud::White);
    auto* loader = canvas->addComponent<StartupLoader>();
    loader->loadingText = title;
    loader->messageText = message;
}

engine::GameObject* buildMainScreen(engine::GameObject* canvas, SwitchScreens* screens) {
    auto* s = &ui::makeStretched(canvas, "MainMenu")->gameObject();
    ui::makeLabel(s, "Title", "GATERUSH", anchor::Center, {0, 170}, {900, 120}, 96, hud::Yellow, 3);
    const int earned = SaveManager::GetEarnedStars();
    const int total = SaveManager::GetChallengingUnlockState() != 0
                          ? SaveManager::GetTotalStarsWithChallenging()
                          : SaveManager::GetTotalStars();
    ui::makeLabel(s, "TotalStars", std::to_string(earned) + " / " + std::to_string(total), anchor::TopRight,
                  {-hud::Margin, -hud::Margin}, {320, 50}, 34, hud::Yellow, hud::Outline);
    ui::makeIcon(s, "TotalStarsIcon", ui::Icon::Star, anchor::TopRight,
                 {-hud::Margin - 228, -hud::Margin - 4}, 42);
    ui::makeAnchoredButton(
        s, "PlayButton", "PLAY", anchor::Center, {0, -20}, {360, 100},
        [screens] { screens->switchScreenToSelectLevel(); }, hud::ButtonColour);
    return s;
}

engine::GameObject* buildMapScreen(engine::GameObject* canvas, SwitchScreens* screens, WorldManager* wm) {
    auto* s = &ui::makeStretched(canvas, "SelectMapScreen")->gameObject();
    wm->worldNameText = ui::makeLabel(s, "WorldName", "", anchor::Top, {0, -hud::Margin}, {900, 80}, 56,
                                      hud::White, hud::Outline);
    wm->trackButtonsContainer = &ui::makeRect(s, "TrackButtons", {0, -20}, {1200, 280})->gameObject();
    auto* lock = ui::makePanel(s, "LockPanel", anchor::Center, {0, -20}, {760, 280}, {0, 0, 0, 0.8f});
    wm->lockPanel = &lock->gameObject();
    ui::makeLabel(wm->lockPanel, "Title", "LOCKED", anchor::Top, {0, -20}, {700, 70}, 54, hud::Red,
                  hud::Outline);
    ui::makeLabel(wm->lockPanel, "Caption", "Stars needed to open this world", anchor::Center, {0, 10},
                  {700, 44}, 30, hud::White);
    wm->requiredStarCountText = ui::makeLabel(wm->lockPanel, "RequiredStars", "", anchor::Center, {0, -45},
                                              {300, 60}, 48, hud::Yellow, hud::Outline);
    wm->lockProgressText =
        ui::makeLabel(wm->lockPanel, "Progress", "", anchor::Bottom, {0, 20}, {700, 44}, 32, hud::Yellow);
    wm->nextWorldButton = &ui::makeAnchoredButton(
                               s, "NextWorld", ">", anchor::Right, {-hud::Margin, -20}, {90, 140},
                               [wm] { wm->goToNextWorld(); }, hud::ButtonColour)
                               ->gameObject();
    wm->backWorldButton = &ui::makeAnchoredButton(
                               s, "BackWorld", "<", anchor::Left, {hud::Margin, -20}, {90, 140},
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
    tm->trackNameText = ui::makeLabel(s, "TrackName", "", anchor::Top, {0, -hud::Margin}, {800, 70}, 52,
                                      hud::White, hud::Outline);
    tm->worldNameText = ui::makeLabel(s, "WorldName", "", anchor::Top, {0, -90}, {800, 44}, 30, hud::White);
    tm->trackTotalStarsText =
        ui::makeLabel(s, "TotalStars", "", anchor::TopRight, {-hud::Margin, -hud::Margin}, {300, 50}, 32,
                      hud::Yellow, hud::Outline);
    tm->trackTotalScoreText = ui::makeLabel(s, "TotalScore", "", anchor::TopLeft, {hud::Margin, -hud::Margin},
                                            {300, 50}, 32, hud::White, hud::Outline);
    tm->gameTypeContainer = &ui::makeRect(s, "GameTypes", {0, -15}, {1100, 400})->gameObject();
    auto* notice =
        ui::makePanel(s, "LockedNotice", anchor::Bottom, {0, hud::Margin}, {760, 100}, {0, 0, 0, 0.85f});
    tm->lockedNotice = &notice->gameObject();
    tm->lockedNoticeText =
        ui::makeLabel(tm->lockedNotice, "Text", "", anchor::Top, {0, -8}, {740, 44}, 28, hud::White);
    tm->lockedNoticeProgress =
        ui::makeLabel(tm->lockedNotice, "Progress", "", anchor::Bottom, {0, 8}, {740, 40}, 28, hud::Yellow);
    tm->lockedNotice->setActive(false);
    ui::makeAnchoredButton(
        s, "Back", "BACK", anchor::BottomLeft, {hud::Margin, hud::Margin}, {220, 80},
        [screens] { screens->switchScreenToSelectLevel(); }, hud::ButtonColour);
    return s;
}

void buildMainMenu(engine::Scene&) {
    auto* canvas = ui::makeCanvas("MenuCanvas");
    ui::makeStretched(canvas, "Backdrop")->gameObject().addComponent<ui::Image>()->color = kBackdrop;
    auto* screens = canvas->addComponent<SwitchScreens>();
    auto* wm = canvas->addComponent<WorldManager>();
    auto* tm = canvas->addComponent<TrackManager>();
    screens->worldManager = wm;
    screens->trackManager = tm;
    wm->switchScreens = screens;

    // the design tree as the start-up scene's world container holds it (indexes set), else the file
    if (auto* container = engine::GameObject::find("WorldContainer"))
        if (auto* c = container->getComponent<WorldContainer>()) wm->worldContainer = c->worldContainer;
    if (wm->worldContainer.empty()) {
        WorldContainer c;
        c.worldContainer = WorldContainer::LoadDesign(engine::Application::contentPath());
        c.SetWorldIndexes();
        wm->worldContainer = c.worldContainer;
    }
    const auto stored = SaveManager::GetWorldJsonData();
    wm->allWorldsClassForJson = stored;
    wm->earnedStars = SaveManager::GetEarnedStars();
    tm->worlds = &wm->worldContainer;
    tm->allWorldsClassForJson = stored;
    tm->earnedStars = wm->earnedStars;
    tm->totalStars = SaveManager::GetTotalStars();
    tm->challengingState = SaveManager::GetChallengingUnlockState();
    tm->unlockAll = DebugModeControl::Instance && DebugModeControl::Instance->UnlockAllGameTypes();

    screens->mainMenu = buildMainScreen(canvas, screens);
    screens->selectMapScreen = buildMapScreen(canvas, screens, wm);
    screens->selectTrackScreen = buildGameTypeScreen(canvas, screens, tm);
    wm->CreateWorldPanel(SaveManager::GetLastPlayedMap());
    screens->switchScreenToMainMenu();
}

}  // namespace

void registerMenuScenes() {
    if (engine::SceneManager::registeredBy(kStartupScene) != kBuilderName)
        engine::SceneManager::registerScene(kStartupScene, buildStartup, kBuilderName);
    if (engine::SceneManager::registeredBy(kMainMenuScene) != kBuilderName)
        engine::SceneManager::registerScene(kMainMenuScene, buildMainMenu, kBuilderName);
}

}  // namespace game::menu
