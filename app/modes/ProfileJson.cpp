// --profile-json: prints the stored player profile (making a new player on first use).
#include <cstdio>

#include "app/CommandLine.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/data/CarCatalog.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerDataObjects.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"

namespace {

// Brings up just enough of the game to read the player profile, refreshes its star information,
// writes it back and prints the stored string. The order matters: the design data and the
// "Startup" scene come before the progress component is looked up, and the store is flushed before
// it is read for printing. Exit codes are 0 on success, 1 when the flush failed and 2 when the
// component is absent.
int runProfileJson(const app::CommandLine&) {
    const std::string content = engine::Application::contentPath();
    // Design data first: a bad file is reported before the store is touched.
    game::CarCatalog::load(content);
    game::WorldContainer::LoadDesign(content);

    engine::SceneManager::registerScene(
        "Startup", [content](engine::Scene&) { game::PlayerDataObjects::create(content); });
    engine::SceneManager::loadScene("Startup");
    auto* progress = game::GameProgress::Instance();
    if (!progress) {
        std::fprintf(stderr, "gaterush: the profile component did not start\n");
        return 2;
    }
    progress->LoadFromDisk();
    progress->CalculateStarInfo(game::SaveManager::GetWorldJsonData());
    bool flushed = engine::Prefs::flushAll();
    const std::string dataDir = engine::Application::persistentDataPath();
    // Printed before the flush result is looked at, so a failed write still yields the JSON on
    // stdout, along with exit code 1.
    std::printf("%s\n", engine::Prefs::encrypted().getString(game::GameProgress::kKey).c_str());
    engine::Engine::reset();
    if (!flushed) {
        std::fprintf(stderr, "gaterush: the profile could not be written to %s\n", dataDir.c_str());
        return 1;
    }
    return 0;
}

app::ModeRegistration reg{{"--profile-json",
                           "--profile-json             print the stored player profile as JSON",
                           &runProfileJson}};

}  // namespace
