#include "game/race/RaceSceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/CheckPointList.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/GameTypeUIManager.h"
#include "game/race/RaceManager.h"
#include "game/race/RaceSummary.h"
#include "game/race/ScoreManager.h"
#include "game/race/ScreenFlash.h"
#include "game/race/SwitchScreensInGame.h"
#include "game/race/TimeChallangeManager.h"
#include "game/race/Timer.h"
#include "game/race/WrongWayScript.h"

namespace game {

namespace {
engine::GameObject* child(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::create(name, parent ? &parent->transform() : nullptr);
}
engine::ui::Text* text(engine::GameObject* parent, const std::string& name, const std::string& value = {}) {
    auto* t = child(parent, name)->addComponent<engine::ui::Text>();
    t->text = value;
    return t;
}
engine::GameObject* findOrCreate(const std::string& name) {
    if (auto* go = engine::GameObject::find(name)) return go;
    return engine::GameObject::create(name);
}
}  // namespace

RaceObjects buildRaceObjects(const std::vector<TimeChallanges>& gateTimes) {
    RaceObjects r;
    auto* canvas = r.menuCanvas = engine::GameObject::create("MenuCanvas");
    auto* inGame = child(canvas, "InGameCanvas");
    auto* indicators = child(inGame, "IndicatorGroup");

    auto* timerText = text(indicators, "Timer", "00:00:00");
    timerText->gameObject().tag = "Timer";
    r.timer = timerText->gameObject().addComponent<Timer>();
    r.timer->myTimer = timerText;

    auto* countDown = child(inGame, "CountDownPanel");
    r.timer->preTimerText = text(countDown, "PreTimerText");

    r.ui = canvas->addComponent<GameTypeUIManager>();
    r.ui->speedTrapPanel = child(indicators, "SpeedTrapPanel");
    r.ui->carPositionsPanel = child(indicators, "PositionPanel");
    text(r.ui->carPositionsPanel, "Position");
    r.ui->timeChallangePanel = child(indicators, "TimeChallangePanel");
    auto* gain = child(r.ui->timeChallangePanel, "TimeDifference");
    gain->addComponent<engine::ui::CanvasGroup>();
    r.ui->timeDifferenceText = text(gain, "TimeDifferenceText");
    auto* finishCountdown = child(indicators, "CountdownPanel");
    r.ui->countdownText = text(finishCountdown, "CountdownText");
    finishCountdown->setActive(false);

    auto* wrongWay = child(inGame, "Wrong Way");
    wrongWay->addComponent<engine::ui::CanvasGroup>()->alpha = 0;
    text(wrongWay, "Text", "WRONG WAY");

    auto* flash = child(inGame, "ScreenFlash");
    flash->addComponent<engine::ui::Image>()->color = {1, 1, 1, 0};
    flash->addComponent<ScreenFlash>();

    r.screens = canvas->addComponent<SwitchScreensInGame>();
    r.screens->indicatorGroup = indicators;
    r.screens->pauseButton = child(inGame, "PauseButton");
    r.screens->miniMap = child(inGame, "MiniMap");
    r.screens->pausePanel = child(canvas, "PausePanel");
    r.screens->settingsPanel = child(canvas, "SettingsPanel");
    auto* banner = child(canvas, "RaceComplete");
    r.screens->raceCompleteText = text(banner, "RaceCompleteText");
    r.screens->gameOverPanel = child(canvas, "GameOverPanel");
    r.summary = r.screens->gameOverPanel->addComponent<RaceSummary>();
    r.summary->summaryText = text(r.screens->gameOverPanel, "Summary");

    findOrCreate("Speed Traps");
    findOrCreate("AI Car Race Manager");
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
    return r;
}

}  // namespace game
