/*
 * Keeps a single GarageManager alive across scenes, so the menu's choice is still there in the
 * race. awake claims the static instance and onDestroy gives it up, while an engine reset clears
 * both statics. The store and leaderboard calls only pass a request on, and quietly do without a
 * click sound or a GooglePlayManager when there is none.
 */
#include "game/garage/GarageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ResetHook.h"
#include "engine/services/UrlOpener.h"
#include "game/core/Settings.h"
#include "game/data/GooglePlayManager.h"

namespace game {

GarageManager* GarageManager::instance = nullptr;
int GarageManager::selectedCarIndex = 0;

namespace {
// Exists for its initialiser, which registers the reset callback during static initialisation,
// with no call from elsewhere.
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::Garage, {nullptr, [] {
                                                                      GarageManager::instance = nullptr;
                                                                      GarageManager::selectedCarIndex = 0;
                                                                  }});
}  // namespace

void GarageManager::awake() {
    // A duplicate leaves before it touches the shared pointer. When it is destroyed, the
    // comparison in onDestroy keeps the first manager registered.
    if (instance && instance != this) {
        engine::destroy(&gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(&gameObject());
    difficultyColorDict = {{Difficulty::Normal, easyColor},
                           {Difficulty::Hard, hardColor},
                           {Difficulty::Challenging, challengingColor}};
    selectedMapInfoForGameOver = {};
    miniMapCoordinates = {};
}

std::function<void()>& GarageManager::clickSound() {
    static std::function<void()> hook;
    // Static, so the hook is registered for clearing once, not on each call. Callers install a
    // sound through the returned reference, and it may be empty, so test it before calling.
    static auto& held = engine::clearedOnReset(hook);
    return held;
}

void GarageManager::rateApp() {
    if (auto& click = clickSound()) click();
    const std::string url = Settings::text(kStorePageSetting);
    if (url.empty()) {
        engine::Log::warning(std::string("rate: no store page set (setting ") + kStorePageSetting + ")");
        return;
    }
    engine::services::UrlOpener::open(url);
}

void GarageManager::ShowLeaderboard() {
    if (auto* gp = GooglePlayManager::Instance()) gp->ShowLeaderboardUI();
}

void GarageManager::ShowTrackTimeLeaderboard(const std::string& lbId) {
    if (auto* gp = GooglePlayManager::Instance()) gp->ShowLeaderboardUI(lbId);
}

void GarageManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game
