#include "game/race/RaceSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrivingButton.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/race/AIRaceManager.h"
#include "game/race/CarAutoReset.h"
#include "game/race/CheckPointList.h"
#include "game/race/DashboardDisplay.h"
#include "game/race/GUIManager.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceOutcomeRecorder.h"
#include "game/race/RaceStandings.h"
#include "game/race/ResetCarOnDoubleTap.h"
#include "game/race/ScoreManager.h"
#include "game/race/ScreenFlash.h"
#include "game/race/SpeedTrapManager.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "game/race/WrongWayScript.h"
#include "game/race/standin/QuitDialog.h"
#include "game/race/standin/RaceSummary.h"

namespace game {

namespace {
using engine::vec2;
using engine::vec4;
using engine::ui::Text;

// Layout on the 1280x720 reference canvas: anchors, position of the pivot from them, size.
engine::GameObject* element(engine::GameObject* parent, const std::string& name, vec2 anchor, vec2 pos,
                            vec2 size) {
    auto* go = engine::GameObject::create(name, parent ? &parent->transform() : nullptr);
    auto* rt = go->addComponent<engine::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}
engine::GameObject* stretched(engine::GameObject* parent, const std::string& name) {
    auto* go = engine::GameObject::create(name, parent ? &parent->transform() : nullptr);
    go->addComponent<engine::ui::RectTransform>()->stretchToParent();
    return go;
}
Text* label(engine::GameObject* go, const std::string& value, int size, vec4 colour = {1, 1, 1, 1}) {
    auto* t = go->addComponent<Text>();
    t->text = value;
    t->fontSize = size;
    t->color = colour;
    t->alignment = Text::Anchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}
Text* text(engine::GameObject* parent, const std::string& name, vec2 anchor, vec2 pos, vec2 size,
           int fontSize, const std::string& value = {}, vec4 colour = {1, 1, 1, 1}) {
    return label(element(parent, name, anchor, pos, size), value, fontSize, colour);
}
engine::ui::Image* panel(engine::GameObject* go, vec4 colour) {
    auto* img = go->addComponent<engine::ui::Image>();
    img->color = colour;
    return img;
}
engine::ui::Button* button(engine::GameObject* parent, const std::string& name, vec2 anchor, vec2 pos,
                           vec2 size, const std::string& caption, std::function<void()> onClick) {
    auto* go = element(parent, name, anchor, pos, size);
    auto* img = panel(go, {0.12f, 0.14f, 0.2f, 0.85f});
    auto* b = go->addComponent<engine::ui::Button>();
    b->targetGraphic = img;
    b->onClick.removeAllListeners();
    b->onClick.addListener(std::move(onClick));
    auto* cap = stretched(go, "Text");
    label(cap, caption, 30);
    return b;
}
// The on-screen driving controls of touch play: steering on the left, pedals and nitro on the right.
engine::GameObject* buildDrivingControls() {
    auto* canvasGO = engine::GameObject::create("DrivingControlsCanvas");
    canvasGO->addComponent<engine::ui::Canvas>()->sortingOrder = -1;
    canvasGO->addComponent<engine::ui::CanvasScaler>();
    using B = engine::DrivingControls::Button;
    struct Placement {
        const char* name;
        B button;
        vec2 anchor, pos;
        const char* caption;
    } placements[] = {{"Left", B::Left, {0, 0}, {90, 90}, "<"},
                      {"Right", B::Right, {0, 0}, {230, 90}, ">"},
                      {"Brake", B::Brake, {1, 0}, {-480, 80}, "BRAKE"},
                      {"Gas", B::Gas, {1, 0}, {-350, 80}, "GAS"},
                      {"Boost", B::Boost, {1, 0}, {-350, 210}, "NITRO"}};
    for (auto& sp : placements) {
        auto* go = element(canvasGO, sp.name, sp.anchor, sp.pos, {116, 116});
        auto* img = panel(go, {1, 1, 1, 0.18f});
        auto* b = go->addComponent<engine::ui::DrivingButton>();
        b->button = sp.button;
        b->targetGraphic = img;
        label(stretched(go, "Text"), sp.caption, 26, {1, 1, 1, 0.8f});
    }
    return canvasGO;
}

// One row of the speed-trap list: the place, the total, and behind them the toggle whose check
// mark lights the player's row.
engine::GameObject* buildSpeedTrapRow() {
    auto* row = engine::GameObject::createTemplate("SpeedTrapRow");
    auto* rt = row->addComponent<engine::ui::RectTransform>();
    rt->sizeDelta = {230, 42};
    panel(row, {0, 0, 0, 0.45f})->raycastTarget = false;
    auto* toggleGO = stretched(row, "Toggle");
    auto* toggle = toggleGO->addComponent<engine::ui::Toggle>();
    auto* mark = stretched(toggleGO, "Checkmark");
    auto* markImage = panel(mark, {1, 0.75f, 0.1f, 0.55f});
    markImage->raycastTarget = false;
    toggle->graphic = markImage;
    toggle->interactable = false;
    text(row, "Rank", {0, 0.5f}, {30, 0}, {50, 40}, 30, "1", {1, 0.85f, 0.2f, 1});
    auto* speeds = element(row, "Speeds", {1, 0.5f}, {-85, 0}, {160, 40});
    label(stretched(speeds, "speed"), "0", 32);
    return row;
}

engine::GameObject* findOrCreate(const std::string& name) {
    if (auto* go = engine::GameObject::find(name)) return go;
    return engine::GameObject::create(name);
}
const vec2 Center{0.5f, 0.5f}, Top{0.5f, 1}, TopRight{1, 1}, BottomRight{1, 0}, Bottom{0.5f, 0},
    TopLeft{0, 1};
// Every character the race screen writes, at every size it writes them, drawn (all but
// invisible) in the first frame and then hidden: the window renderer only shows glyphs that were
// in the font atlas when it first uploaded it, so later texts would lose their new characters.
class GlyphWarmUp : public engine::Component {
  public:
    int frames = 0;
    void update() override {
        if (++frames >= 2) gameObject().setActive(false);
    }
};

void warmUpGlyphs(engine::GameObject* canvas) {
    auto* root = stretched(canvas, "GlyphWarmUp");
    root->addComponent<GlyphWarmUp>();
    const std::string chars = "0123456789:+-%./!?<> ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    int i = 0;
    for (int size : {26, 30, 32, 36, 40, 44, 48, 56, 64, 72, 80, 120}) {
        auto* t = text(root, "Size" + std::to_string(size), Center, {0, 0}, {4000, 200}, size, chars,
                       {1, 1, 1, 0.003f});
        t->wrap = false;
        ++i;
    }
}
}  // namespace

RaceObjects buildRaceObjects(const std::vector<TimeChallanges>& gateTimes) {
    RaceObjects r;
    auto* canvas = r.menuCanvas = engine::GameObject::create("MenuCanvas");
    canvas->addComponent<engine::ui::Canvas>();
    canvas->addComponent<engine::ui::CanvasScaler>();
    warmUpGlyphs(canvas);
    auto* inGame = stretched(canvas, "InGameCanvas");
    auto* indicators = stretched(inGame, "IndicatorGroup");

    auto* flash = stretched(inGame, "ScreenFlash");
    panel(flash, {1, 1, 1, 0})->raycastTarget = false;
    auto* screenFlash = flash->addComponent<ScreenFlash>();
    screenFlash->originalColor = {1, 1, 1, 0.55f};
    screenFlash->fadeColor = {1, 1, 1, 0};

    auto* timerText = text(indicators, "Timer", Top, {0, -45}, {360, 70}, 56, "00:00:00");
    timerText->gameObject().tag = "Timer";
    r.timer = timerText->gameObject().addComponent<Timer>();
    r.timer->myTimer = timerText;

    auto* countDown = stretched(inGame, "CountDownPanel");
    r.timer->preTimerText =
        text(countDown, "PreTimerText", Center, {0, 60}, {600, 160}, 120, "", {1, 0.85f, 0.1f, 1});

    r.ui = canvas->addComponent<GameTypeUIManager>();
    r.ui->speedTrapPanel = stretched(indicators, "SpeedTrapPanel");
    auto* list = element(r.ui->speedTrapPanel, "SpeedTrapCarNames", TopLeft, {125, -250}, {230, 240});
    list->addComponent<engine::ui::ToggleGroup>();
    auto* stack = list->addComponent<engine::ui::LayoutGroup>();
    stack->spacing = 4;
    stack->childForceExpandWidth = true;
    r.ui->speedTrapCarNamesContainer = list;
    r.ui->speedTrapRowTemplate = buildSpeedTrapRow();
    auto* pass = element(r.ui->speedTrapPanel, "PassSpeed", Center, {0, 190}, {420, 110});
    pass->addComponent<engine::ui::CanvasGroup>();
    r.ui->passSpeedText =
        label(element(pass, "PassSpeedText", Center, {-40, 0}, {300, 110}), "", 80, {1, 0.85f, 0.1f, 1});
    r.ui->passSpeedKPHText = label(element(pass, "PassSpeedKPH", Center, {150, -15}, {120, 50}), "KPH", 36);
    r.ui->carPositionsPanel = stretched(indicators, "PositionPanel");
    text(r.ui->carPositionsPanel, "Position", TopLeft, {110, -45}, {200, 70}, 48);
    r.ui->timeChallangePanel = stretched(indicators, "TimeChallangePanel");
    auto* gain = element(r.ui->timeChallangePanel, "TimeDifference", Top, {0, -115}, {300, 60});
    gain->addComponent<engine::ui::CanvasGroup>();
    r.ui->timeDifferenceText = label(stretched(gain, "TimeDifferenceText"), "", 44, {0.3f, 1, 0.3f, 1});
    auto* finishCountdown = element(indicators, "CountdownPanel", Top, {0, -180}, {360, 70});
    r.ui->countdownText = label(stretched(finishCountdown, "CountdownText"), "", 48, {1, 0.3f, 0.3f, 1});
    finishCountdown->setActive(false);

    auto* wrongWay = element(inGame, "Wrong Way", Center, {0, 170}, {600, 90});
    wrongWay->addComponent<engine::ui::CanvasGroup>()->alpha = 0;
    label(stretched(wrongWay, "Text"), "WRONG WAY", 64, {1, 0.2f, 0.15f, 1});

    auto* dash = element(indicators, "Dashboard", BottomRight, {-150, 90}, {260, 150});
    panel(dash, {0, 0, 0, 0.35f})->raycastTarget = false;
    r.dashboard = dash->addComponent<DashboardDisplay>();
    r.dashboard->KMHLabel = text(dash, "Speed", Center, {-30, 15}, {170, 80}, 64, "0");
    r.dashboard->KMHOrMphHeader = text(dash, "Unit", Center, {-30, -45}, {170, 36}, 26, "KPH");
    r.dashboard->GearLabel = text(dash, "Gear", Center, {85, 15}, {70, 80}, 56, "N", {1, 0.8f, 0.2f, 1});

    r.gui = canvas->addComponent<GUIManager>();
    r.screens = canvas->addComponent<SwitchScreensInGame>();
    r.screens->drivingControlsCanvas = buildDrivingControls();
    r.gui->switchScreensInGame = r.screens;
    auto* gui = r.gui;
    r.screens->indicatorGroup = indicators;
    r.screens->pauseButton = &button(inGame, "PauseButton", TopRight, {-60, -50}, {90, 70}, "II", [gui] {
                                  gui->showPauseCanvas();
                              })->gameObject();
    r.screens->miniMap = element(inGame, "MiniMap", TopLeft, {110, -110}, {200, 200});

    // the recover button and the black overlay it fades from
    auto* black = stretched(inGame, "RecoverOverlay");
    panel(black, {0, 0, 0, 0})->raycastTarget = false;
    r.recover = black->addComponent<ResetCarOnDoubleTap>();
    black->addComponent<CarAutoReset>();  // and when the player cannot: lost off the road or on the roof
    auto* recover = r.recover;
    r.recover->recoverButton =
        &button(inGame, "RecoverButton", Bottom, {0, 80}, {260, 80}, "RECOVER", [recover] {
             recover->ResetCar();
         })->gameObject();

    auto* pause = stretched(canvas, "PausePanel");
    panel(pause, {0, 0, 0, 0.6f});
    text(pause, "Title", Center, {0, 170}, {600, 100}, 72, "PAUSED");
    button(pause, "Resume", Center, {0, 40}, {320, 80}, "RESUME", [gui] { gui->resumeGameButton(); });
    button(pause, "Restart", Center, {0, -60}, {320, 80}, "RESTART", [gui] { gui->ReplayFromPause(); });
    button(pause, "Quit", Center, {0, -160}, {320, 80}, "QUIT", [gui] { gui->loadMainMenu(); });
    r.screens->pausePanel = pause;
    r.screens->settingsPanel = stretched(canvas, "SettingsPanel");

    auto* banner = element(canvas, "RaceComplete", Center, {0, 60}, {1280, 140});
    panel(banner, {0, 0, 0, 0.55f})->raycastTarget = false;
    r.screens->raceCompleteText = label(stretched(banner, "RaceCompleteText"), "", 80, {1, 0.85f, 0.1f, 1});

    auto* results = stretched(canvas, "GameOverPanel");
    panel(results, {0.03f, 0.04f, 0.08f, 0.85f});
    r.screens->gameOverPanel = results;
    r.summary = results->addComponent<RaceSummary>();
    r.summary->summaryText = text(results, "Summary", Center, {0, 60}, {900, 480}, 40);
    button(results, "Restart", Center, {-180, -260}, {320, 80}, "RESTART",
           [gui] { gui->loadCurrentLevel(); });
    button(results, "Quit", Center, {180, -260}, {320, 80}, "QUIT", [gui] { gui->loadMainMenu(); });

    auto* quitScreen = stretched(canvas, "QuitScreen");
    panel(quitScreen, {0, 0, 0, 0.75f});
    text(quitScreen, "Question", Center, {0, 80}, {900, 100}, 56, "Quit the game?");
    r.quit = canvas->addComponent<QuitDialog>();
    auto* quit = r.quit;
    quit->quitScreen = quitScreen;
    button(quitScreen, "Yes", Center, {-180, -60}, {300, 80}, "YES", [quit] { quit->QuitGame(); });
    button(quitScreen, "No", Center, {180, -60}, {300, 80}, "NO", [quit] { quit->CancelQuitGame(); });
    quitScreen->setActive(false);

    auto* traps = findOrCreate("Speed Traps");
    if (!traps->getComponent<SpeedTrapManager>())
        traps->addComponent<SpeedTrapManager>()->gameTypeUIManager = r.ui;
    r.speedTrapManager = traps->getComponent<SpeedTrapManager>();
    auto* aiRace = findOrCreate("AI Car Race Manager");
    if (!aiRace->getComponent<AIRaceManager>()) aiRace->addComponent<AIRaceManager>();
    r.aiRaceManager = aiRace->getComponent<AIRaceManager>();
    auto* gates = findOrCreate("Time Challange Gates");
    r.timeChallangeManager = gates->addComponent<TimeChallangeManager>();
    r.timeChallangeManager->timeChallanges = gateTimes;
    r.timeChallangeManager->gameTypeUIManager = r.ui;
    if (auto* list = engine::GameObject::findWithTag("CheckPointList")) {
        if (!list->getComponent<CheckPointList>()) list->addComponent<CheckPointList>();
        if (!list->getComponent<DrawCheckPoint>()) list->addComponent<DrawCheckPoint>();
    }

    auto* rm = engine::GameObject::create("RaceManager");
    rm->tag = "RaceManager";
    r.scoreManager = rm->addComponent<ScoreManager>();
    r.raceManager = rm->addComponent<RaceManager>();
    r.raceManager->switchScreensInGame = r.screens;
    r.wrongWay = rm->addComponent<WrongWayScript>();
    r.wrongWay->wrongWayCG = wrongWay->getComponent<engine::ui::CanvasGroup>();
    // last: choosing the game type starts its manager, which needs the objects above
    r.controller = rm->addComponent<GameTypeInGameController>();
    r.recorder = rm->addComponent<RaceOutcomeRecorder>();
    r.recorder->timer = r.timer;
    r.recorder->gameTypeUIManager = r.ui;
    r.recorder->timeChallangeManager = r.timeChallangeManager;
    r.summary->recorder = r.recorder;
    r.standings = rm->addComponent<RaceStandings>();
    r.standings->recorder = r.recorder;
    r.standings->speedTrapManager = r.speedTrapManager;
    r.standings->aiRaceManager = r.aiRaceManager;
    return r;
}

}  // namespace game
