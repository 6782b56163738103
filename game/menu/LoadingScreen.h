#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameType.h"
#include "game/race/StarInfo.h"

namespace game {

// The goals the loading screen shows for an entry: the game type's aim and what one, two and
// three stars ask for (a Time Challenge's from the stars' seconds of its difficulty).
class LoadingStarInfo {
  public:
    std::array<StarInfo, 3> starInfoArray;  // [0] AI race, [1] Time Challenge, [2] Speed Trap
    LoadingStarInfo();
    StarInfo GetStarInfo(const GameType& entry) const;
};

struct Tip {
    std::string info;
    std::string image;  // the icon's caption
};

// A quick tip drawn at random while a track loads.
class TipsManager {
  public:
    std::vector<Tip> tips;
    TipsManager();
    const Tip& GetRandomQuickTip() const;
};

// The loading screen: one for the whole run (the first made is `Instance`, it survives scene
// loads). Its panels: the general "LOADING" panel, the track-loading panel (goals, earned stars,
// a tip, progress drawn from the staged scene load, then the start button that releases the
// race) and the quit dialog, which the back key opens in every scene.
class LoadingScreen : public engine::Component {
  public:
    static LoadingScreen* Instance;

    engine::GameObject* loadingPanelForLevels = nullptr;
    engine::ui::Text* loadingText = nullptr;
    engine::ui::Text* messageText = nullptr;
    engine::GameObject* trackLoadingPanel = nullptr;
    engine::GameObject* startRaceButton = nullptr;
    engine::GameObject* loadingTextForTrackLoading = nullptr;
    engine::ui::Text* trackNameText = nullptr;
    engine::ui::Text* tipText = nullptr;
    engine::ui::Text* tipIcon = nullptr;
    engine::ui::Text* starMainInfoText = nullptr;
    std::array<engine::ui::Text*, 3> starInfoTextArray{};
    std::array<engine::ui::Image*, 3> earnedStarsArray{};
    engine::ui::Image* trackBackgroundImage = nullptr;
    engine::ui::Slider* loadingSlider = nullptr;
    engine::ui::Slider* generalLoadingSlider = nullptr;  // the general panel's, shown while a load runs
    engine::GameObject* errorPanel = nullptr;
    engine::ui::Text* errorText = nullptr;
    engine::GameObject* quitScreen = nullptr;
    LoadingStarInfo starInfo;
    TipsManager tipsManager;

    void awake() override;
    void onDestroy() override;
    void update() override;

    void ShowLoadingPanel();
    void ShowLoadingPanel(const std::string& message);
    void ShowLoadingPanel(const std::string& loading, const std::string& message);
    void ShowLoadingPanelForTrackLoading();
    // Starts the staged load of a track scene; false (with the error panel) when it has none.
    bool LoadALevel(const std::string& levelName);
    // A restart (replay from the results or the pause): the general panel over the staged load;
    // the race then begins by itself, without the start button.
    void ReloadLevel(const std::string& levelName);
    void HideAllPanels();
    void StartTrack();
    void ShowQuitPanel();
    void QuitGame();
    void CancelQuitGame();
    float shownProgress() const { return loadingSlider ? loadingSlider->value() : 0; }

  private:
    void onSceneLoaded(engine::Scene& scene);
    std::shared_ptr<engine::AsyncOperation> load_;
    engine::Signal<engine::Scene&>::Subscription loaded_;
    bool duplicate_ = false;
    std::vector<float> progressSeen_;  // one per frame of the load, for the log
    std::string progressText_;
};

namespace menu {
// Makes the loading screen when there is none yet (a persistent canvas above every scene).
LoadingScreen* ensureLoadingScreen();
}  // namespace menu

}  // namespace game
