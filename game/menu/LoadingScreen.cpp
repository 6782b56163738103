/*
 * Keeps one loading screen alive across scene changes and runs staged scene loads behind it.
 * LoadALevel() fills in the track's details and starts a load that is held back from activating;
 * ReloadLevel() does the same job for a restart, behind the plain panel. update() polls the load,
 * moves the bars and lets the scene activate at 0.9. onSceneLoaded() then either hides the panels
 * or, on a track, offers the start button that leads to StartTrack(). The back key's quit panel is
 * handled here too.
 */
#include "game/menu/LoadingScreen.h"

#include <cstdio>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/Enums.h"
#include "game/garage/GarageManager.h"
#include "game/menu/MenuScenes.h"
#include "game/race/GUIManager.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/RaceAudio.h"
#include "game/race/StarManager.h"
#include "game/race/TrackScene.h"
#include "game/race/standin/QuitDialog.h"
#include "game/race/standin/RaceStarter.h"

namespace game {

LoadingScreen* LoadingScreen::Instance = nullptr;

namespace {
// Lets the panels be optional: one that was not assigned is skipped.
void setActive(engine::GameObject* go, bool on) {
    if (go) go->setActive(on);
}

std::array<std::string, 3> secondsGoals(const std::array<int, 3>& seconds) {
    std::array<std::string, 3> out;
    for (std::size_t i = 0; i < 3; ++i) out[i] = "+" + std::to_string(seconds[i]) + " sec";
    return out;
}
}  // namespace

LoadingStarInfo::LoadingStarInfo() {
    starInfoArray[0] = StarInfo("Cross the finish line first!", {"3rd", "2nd", "1st"});
    // Placeholder for the time challenge, whose text and goals depend on the difficulty and are
    // filled in by GetStarInfo().
    starInfoArray[1] = StarInfo("XXX", {"XXX", "XXX", "XXX"});
    starInfoArray[2] = StarInfo(
        "Enter the speed traps on maximum speed. \nBe on the top of the Speed Trap List at the end of the "
        "race.",
        {"3rd", "2nd", "1st"});
}

// Speed traps and AI races use fixed entries; the time challenge breaks out of the switch and is
// put together below it.
StarInfo LoadingStarInfo::GetStarInfo(const GameType& entry) const {
    switch (entry.gameType) {
        case GameTypes::SpeedTrap:
            return starInfoArray[2];
        case GameTypes::AIRace:
            return starInfoArray[0];
        case GameTypes::TimeChallange:
            break;
    }
    // Works on a copy, so the stored placeholder stays as it is for the next call.
    StarInfo info = starInfoArray[1];
    info.mainInfo = "Reach the finish line in given seconds and try to save extra time.";
    info.starInfoArray =
        secondsGoals(entry.difficulty == Difficulty::Normal
                         ? GameTypeInGameController::requiredValuesForStars_FOR_TIMECHALLANGE_NORMAL
                         : GameTypeInGameController::requiredValuesForStars_FOR_TIMECHALLANGE_HARD);
    return info;
}

TipsManager::TipsManager() {
    tips = {
        {"Hold the boost on the straights: the tank refills five times as fast in the air.", "NITRO"},
        {"Every gate you pass early adds its spare seconds to the clock.", "TIME"},
        {"Jumps pay: air time is counted when you land on your wheels.", "AIR"},
        {"Stars open the Hard and Challenging races of a track.", "STARS"},
        {"Upgrades in the garage make every car quicker; better cars open with your pilot level.", "GARAGE"},
        {"In a Speed Trap only your fastest pass through each trap counts.", "SPEED"},
        {"Stuck or upside down? The car is put back on its last checkpoint.", "RESET"},
        {"Brake before the corner, not in it: the tyres grip less while they turn.", "GRIP"},
    };
}

const Tip& TipsManager::GetRandomQuickTip() const {
    static std::mt19937 rng{std::random_device{}()};
    // Both bounds are inclusive, hence size - 1. The list must not be empty, or the unsigned
    // subtraction would wrap round.
    std::uniform_int_distribution<std::size_t> pick(0, tips.size() - 1);
    return tips[pick(rng)];
}

// The first screen to wake becomes Instance and takes over the back key, the race's reload hook
// and the scene-loaded event. A later one removes itself before it touches any of them.
void LoadingScreen::awake() {
    if (Instance && Instance != this) {
        duplicate_ = true;  // the first one keeps working
        engine::destroy(&gameObject());
        return;
    }
    Instance = this;
    // The screen must outlive the scene it is called from, since it has to cover the change and
    // react once the new scene is in.
    engine::dontDestroyOnLoad(&gameObject());
    QuitDialog::backKeyTakenElsewhere = true;
    GUIManager::reloadBehindLoadingScreen = [this](const std::string& name) { ReloadLevel(name); };
    loaded_ = engine::SceneManager::sceneLoaded().subscribe([this](engine::Scene& s) { onSceneLoaded(s); });
}

void LoadingScreen::onDestroy() {
    // A duplicate being destroyed must not clear the hooks that the working screen has set.
    if (duplicate_ || Instance != this) return;
    Instance = nullptr;
    QuitDialog::backKeyTakenElsewhere = false;
    // The hook holds a lambda that captured this object, so it may not outlast it.
    GUIManager::reloadBehindLoadingScreen = nullptr;
}

void LoadingScreen::HideAllPanels() {
    for (auto* p : {loadingPanelForLevels, errorPanel, trackLoadingPanel, quitScreen}) setActive(p, false);
}

void LoadingScreen::ShowLoadingPanel() {
    ShowLoadingPanel("LOADING", "");
}

void LoadingScreen::ShowLoadingPanel(const std::string& message) {
    ShowLoadingPanel("LOADING", message);
}

// The shorter overloads end up here. The bar is hidden by default, and ReloadLevel() turns it on
// again after this call.
void LoadingScreen::ShowLoadingPanel(const std::string& loading, const std::string& message) {
    HideAllPanels();
    setActive(loadingPanelForLevels, true);
    if (generalLoadingSlider) generalLoadingSlider->gameObject().setActive(false);
    if (loadingText) loadingText->text = loading;
    if (messageText) messageText->text = message;
}

// LoadALevel() does not open this panel itself. It has to be up when the scene arrives, because
// onSceneLoaded() offers the start button only if it finds it active.
void LoadingScreen::ShowLoadingPanelForTrackLoading() {
    HideAllPanels();
    setActive(trackLoadingPanel, true);
    setActive(loadingTextForTrackLoading, true);
    setActive(startRaceButton, false);
    const Tip& tip = tipsManager.GetRandomQuickTip();
    if (tipText) tipText->text = tip.info;
    if (tipIcon) tipIcon->text = tip.image;
}

// Returns false, with the error panel up and no load started, if the scene does not exist. Without
// a garage manager it falls back on a default GameType and shows the level name as the title.
bool LoadingScreen::LoadALevel(const std::string& levelName) {
    auto* garage = GarageManager::Instance();
    const GameType entry = garage ? garage->selectedGameType : GameType{};
    const StarInfo info = starInfo.GetStarInfo(entry);
    if (starMainInfoText) starMainInfoText->text = info.mainInfo;
    for (std::size_t i = 0; i < 3; ++i) {
        if (starInfoTextArray[i]) starInfoTextArray[i]->text = info.starInfoArray[i];
        // Lights the first starCount stars: with 2 earned, indexes 0 and 1 are lit and index 2 is
        // dimmed.
        if (earnedStarsArray[i])
            earnedStarsArray[i]->color =
                static_cast<int>(i) < entry.starCount ? StarManager::litColorOrange : StarManager::dimColor;
    }
    if (trackNameText)
        trackNameText->text = garage ? garage->selectedMapInfoForGameOver.trackName + " - " +
                                           std::string(enumName(entry.difficulty))
                                     : levelName;
    if (trackBackgroundImage && garage && !garage->worldImageSprite.empty())
        trackBackgroundImage->sprite = garage->worldImageSprite;
    if (loadingSlider) loadingSlider->setValueWithoutNotify(0);
    // Has to come before hasScene(), so that the track scenes are registered when the name is
    // looked up.
    registerTrackScenes();
    if (!engine::SceneManager::hasScene(levelName)) {
        HideAllPanels();
        if (errorText) errorText->text = "The track " + levelName + " could not be loaded.";
        setActive(errorPanel, true);
        engine::Log::error("loading screen: no scene named '" + levelName + "'");
        return false;
    }
    raceStartOptions().waitForStartButton = true;  // this race begins on the start button
    load_ = engine::SceneManager::loadSceneInStages(levelName);
    progressSeen_.clear();
    progressText_.clear();
    // Holds the loaded scene back until update() has seen it reach 0.9 and filled the bar.
    load_->allowSceneActivation = false;
    engine::Log::info("loading " + levelName);
    return true;
}

// The restart path: it uses the plain panel with its own bar and lets the race begin without the
// start button.
void LoadingScreen::ReloadLevel(const std::string& levelName) {
    ShowLoadingPanel();
    raceStartOptions().waitForStartButton = false;
    load_ = engine::SceneManager::loadSceneInStages(levelName);
    // The progress record belongs to one load, so each new load starts it empty.
    progressSeen_.clear();
    progressText_.clear();
    if (generalLoadingSlider) {
        generalLoadingSlider->setValueWithoutNotify(0);
        generalLoadingSlider->gameObject().setActive(true);
    }
    engine::Log::info("loading " + levelName + " again");
}

void LoadingScreen::update() {
    // Pressing back again while the quit panel is up does nothing here.
    if (engine::Input::backPressed() && !(quitScreen && quitScreen->activeSelf())) ShowQuitPanel();
    if (!load_) return;
    // Checked before the progress is read, so a finished load is logged and released, and later
    // frames return early.
    if (load_->isDone()) {
        engine::Log::info("loaded in " + std::to_string(progressSeen_.size()) + " frames, progress" +
                          progressText_);
        load_.reset();
        return;
    }
    // the bar follows the load's stages up to 0.9, the value of a scene ready to activate
    if (progressSeen_.empty() || progressSeen_.back() != load_->progress()) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " %.2f", load_->progress());
        progressText_ += buf;
    }
    progressSeen_.push_back(load_->progress());
    if (loadingSlider) loadingSlider->setValueWithoutNotify(load_->progress());
    if (generalLoadingSlider) generalLoadingSlider->setValueWithoutNotify(load_->progress());
    // An exact comparison: the bars jump to full and activation is allowed at precisely this
    // value, not at one close to it.
    if (load_->progress() == 0.9f) {
        if (loadingSlider) loadingSlider->setValueWithoutNotify(1);
        if (generalLoadingSlider) generalLoadingSlider->setValueWithoutNotify(1);
        load_->allowSceneActivation = true;
    }
}

// Runs for scenes loaded by any route, not just through this screen, so it tells a track from a
// menu by looking for a RaceStarter.
void LoadingScreen::onSceneLoaded(engine::Scene& scene) {
    if (scene.name() == "Startup") return;          // its own panel stays up until the menu is in
    raceStartOptions().waitForStartButton = false;  // a restart begins by itself
    // The quit panel may have changed the time scale, which would otherwise carry over into the
    // new scene.
    engine::Time::setTimeScale(1);
    if (scene.name() == "Garage") menu::addGarageRaceBar();
    const bool track = engine::GameObject::findObjectOfType<RaceStarter>() != nullptr;
    if (scene.name() == "MainMenu" || !track) {
        HideAllPanels();
        return;
    }
    // True after a first load of a track: the panel stays up, with the start button in place of
    // the loading text, until StartTrack(). On a restart it is hidden, and the plain panel simply
    // goes.
    if (trackLoadingPanel && trackLoadingPanel->activeSelf()) {
        setActive(loadingTextForTrackLoading, false);
        setActive(startRaceButton, true);
    }
    setActive(loadingPanelForLevels, false);
}

// Clears the screen first, then passes the press on to the race; in a scene without a RaceStarter
// it just hides the panels.
void LoadingScreen::StartTrack() {
    HideAllPanels();
    if (auto* starter = engine::GameObject::findObjectOfType<RaceStarter>()) starter->StartPressed();
}

// Sets the paused time scale and pauses the sounds while the question is up. CancelQuitGame() is
// the way back to play.
void LoadingScreen::ShowQuitPanel() {
    setActive(quitScreen, true);
    engine::Time::setTimeScale(GUIManager::pausedTimeScale);
    RaceAudio::pauseAll(true);
}

void LoadingScreen::QuitGame() {
    engine::Application::quit();
}

void LoadingScreen::CancelQuitGame() {
    setActive(quitScreen, false);
    engine::Time::setTimeScale(1);
    RaceAudio::pauseAll(false);
}

}  // namespace game
