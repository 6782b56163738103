#include "game/menu/StartupLoader.h"

#include <chrono>

#include <string>

#include "engine/core/Log.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/menu/MenuScenes.h"

namespace game {

namespace {
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void StartupLoader::start() {
    const double startedAt = wallSeconds();
    if (loadingText) loadingText->text = "LOADING";
    if (messageText) messageText->text = "Fetching driver data";
    auto* progress = GameProgress::Instance();
    if (!progress) {
        engine::Log::error("start-up: the profile component is missing");
        return;
    }
    progress->LoadFromDisk();
    progress->CalculateStarInfo(SaveManager::GetWorldJsonData());
    if (messageText) messageText->text = "Fetching driver data";
    engine::Log::info("start-up: profile loaded in " + std::to_string(wallSeconds() - startedAt) + " s");
    load_ = engine::SceneManager::loadSceneAsync(menu::kMainMenuScene);
}

}  // namespace game
