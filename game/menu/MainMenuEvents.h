#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// The menu's test handlers, bound to the developer buttons (developer mode only).
class MainMenuEvents : public engine::Component {
  public:
    static constexpr int kScoreXP = 5000, kMultiplierXP = 2000;
    static constexpr float kTimeAdjustStep = 600;
    static constexpr float kRaceCompleteFlyTime = 6;

    void OnSignIn();
    void OnAchievements();
    void OnHighScores();
    void OnAutoSave();
    void OnRaceCompleteEvent();
    void OnAddPilotXP(int val);
    void OnTimeAdjustPlus();
    void OnTimeAdjustMinus();
    void OnShowSavedGamesUI() {}
    void OnLoadFromCloud() {}
    void OnViewQuests() {}
};

namespace menu {
// Developer mode: "debugModeOn" of content/developer.json (off when the file is absent), unless
// a script has set it for the run.
bool developerMode();
void setDeveloperModeOverride(std::optional<bool> on);
// On the main screen in developer mode: a "DEV" button that opens "DeveloperPanel" with a button
// per handler (and one that shows the update notice). Nothing otherwise.
void buildDeveloperButtons(engine::GameObject* canvas, engine::GameObject* mainScreen);
}  // namespace menu

}  // namespace game
