/*
 * Provides the developer panel of the main menu and the test actions behind its buttons.
 * developerMode() decides whether the panel is built at all, from a script's override first and
 * the content file second. buildDeveloperButtons() then puts a MainMenuEvents component on the
 * canvas and binds each button to one of its handlers through a lambda. The handlers look up the
 * service, progress or level object at the moment of the press, so the panel can be built before
 * those exist.
 */
#include "game/menu/MainMenuEvents.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/UiFactory.h"
#include "game/core/DesignData.h"
#include "game/core/EventManager.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/menu/UpdateYourGame.h"
#include "game/progression/LevelSystem.h"
#include "game/race/ui/HudStyle.h"

namespace game {

void MainMenuEvents::OnSignIn() {
    if (auto* gp = GooglePlayManager::Instance()) gp->OnSignIn();
}

void MainMenuEvents::OnAchievements() {
    auto* gp = GooglePlayManager::Instance();
    // The achievements open for a signed-in player; otherwise the press does nothing.
    if (gp && gp->Authenticated()) gp->ShowAchievementsUI();
}

void MainMenuEvents::OnHighScores() {
    if (auto* gp = GooglePlayManager::Instance()) gp->ShowLeaderboardUI();
}

void MainMenuEvents::OnAutoSave() {
    if (auto* gp = GooglePlayManager::Instance()) gp->AutoSave();
}

void MainMenuEvents::OnRaceCompleteEvent() {
    EventManager::FlyTime_Quest(kRaceCompleteFlyTime);
}

// The argument is ignored: the handler feeds the fixed score and multiplier amounts through the
// same component that handles the XP of a finished race. It needs an object tagged "LevelSystem"
// in the scene and otherwise just logs a warning.
void MainMenuEvents::OnAddPilotXP(int) {
    auto* go = engine::GameObject::findWithTag("LevelSystem");
    auto* ls = go ? go->getComponent<LevelSystem>() : nullptr;
    if (!ls) {
        engine::Log::warning("OnAddPilotXP: no pilot-level component (tag \"LevelSystem\") in this scene");
        return;
    }
    ls->StartXpAnimations(
        ls->DealWithGameOverXP({{CircleType::scoreXP, kScoreXP}, {CircleType::multiplierXP, kMultiplierXP}}));
}

// One press adds 600 seconds, the ten minutes of the button's caption. Presses add up without a
// limit here: two plus and one minus leave 600.
void MainMenuEvents::OnTimeAdjustPlus() {
    if (auto* p = GameProgress::Instance()) p->Data().timeAdjust += kTimeAdjustStep;
}

void MainMenuEvents::OnTimeAdjustMinus() {
    if (auto* p = GameProgress::Instance()) p->Data().timeAdjust -= kTimeAdjustStep;
}

namespace menu {

namespace {
// Holds the override in a function-local static. The first call also registers a reset function
// that clears it, and the flag keeps later calls from registering another.
std::optional<bool>& override_() {
    static std::optional<bool> on;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction([] { on.reset(); });
    }
    return on;
}
}  // namespace

bool developerMode() {
    // This tests whether an override is set, not its value: an override of false returns false
    // even when the file says true.
    if (override_()) return *override_();
    // An absent file is the normal case, so it is answered before the read and leaves no error in
    // the log.
    if (!std::filesystem::exists(design::contentPath("developer.json"))) return false;
    try {
        design::ContentFile f("developer.json");
        return f.reader().flag("debugModeOn", false);
    } catch (const std::exception& e) {
        engine::Log::error(e.what());
        return false;
    }
}

// An empty optional hands the decision back to the file. The buttons are decided when the menu is
// built, so an override set later neither adds nor removes them.
void setDeveloperModeOverride(std::optional<bool> on) {
    override_() = on;
}

void buildDeveloperButtons(engine::GameObject* canvas, engine::GameObject* mainScreen) {
    if (!developerMode()) return;
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    auto* events = canvas->addComponent<MainMenuEvents>();
    auto* pop = &ui::makeStretched(canvas, "DeveloperPanel")->gameObject();
    pop->addComponent<ui::Image>()->color = {0, 0, 0, 0.6f};
    auto* panel =
        &ui::makePanel(pop, "Panel", anchor::Center, {0, 0}, {900, 560}, {0.09f, 0.11f, 0.18f, 0.97f})
             ->gameObject();
    ui::makeLabel(panel, "Title", "DEVELOPER", anchor::Top, {0, -16}, {860, 60}, 44, hud::Yellow,
                  hud::Outline);
    // Looked up once, so the update notice has to be on the canvas already; when it is missing,
    // its button just closes this panel.
    auto* updates = canvas->getComponent<UpdateYourGame>();
    const std::vector<std::pair<const char*, std::function<void()>>> handlers = {
        {"SIGN IN / OUT", [events] { events->OnSignIn(); }},
        {"ACHIEVEMENTS", [events] { events->OnAchievements(); }},
        {"HIGH SCORES", [events] { events->OnHighScores(); }},
        {"AUTO SAVE", [events] { events->OnAutoSave(); }},
        {"RACE COMPLETE", [events] { events->OnRaceCompleteEvent(); }},
        {"ADD PILOT XP", [events] { events->OnAddPilotXP(0); }},
        {"TIME +10 MIN", [events] { events->OnTimeAdjustPlus(); }},
        {"TIME -10 MIN", [events] { events->OnTimeAdjustMinus(); }},
        {"SAVED GAMES", [events] { events->OnShowSavedGamesUI(); }},
        {"LOAD FROM CLOUD", [events] { events->OnLoadFromCloud(); }},
        {"VIEW QUESTS", [events] { events->OnViewQuests(); }},
        {"UPDATE NOTICE",
         [updates, pop] {
             // Closes this panel first, so the notice does not have to share the screen with it.
             pop->setActive(false);
             if (updates) updates->ShowUpdateYourGamePanel();
         }},
    };
    // three columns of four
    const char* names[] = {"SignIn",       "Achievements", "HighScores", "AutoSave",
                           "RaceComplete", "AddPilotXP",   "TimePlus",   "TimeMinus",
                           "SavedGames",   "LoadCloud",    "ViewQuests", "UpdateNotice"};
    // The handlers and the names are paired by index, so both lists must keep the same length and
    // order. Index 4 is column 1, row 1, at (0, 70); index 11 is column 2, row 3, at (285, -90).
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        const float x = (static_cast<float>(i % 3) - 1) * 285;
        const float y = 150 - static_cast<float>(i / 3) * 80;
        ui::makeAnchoredButton(panel, names[i], handlers[i].first, anchor::Center, {x, y}, {270, 64},
                               handlers[i].second, hud::ButtonColour);
    }
    ui::makeAnchoredButton(panel, "Close", "CLOSE", anchor::Bottom, {0, 20}, {240, 64},
                           [pop] { pop->setActive(false); }, {0.1f, 0.55f, 0.2f, 0.95f});
    pop->setActive(false);
    // The opening button belongs to the main screen and hides with it, while the panel itself
    // hangs on the canvas.
    ui::makeAnchoredButton(mainScreen, "DeveloperButton", "DEV", anchor::TopLeft, {hud::Margin + 440, -14},
                           {110, 56}, [pop] { pop->setActive(true); }, {0.55f, 0.1f, 0.1f, 0.95f});
}

}  // namespace menu

}  // namespace game
