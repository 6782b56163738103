/*
 * Wires the progression code into the rest of the game through hooks and added components. At
 * start-up the player data is created, the service components are added and one engine frame runs
 * their start. For races, the results screen builder, the world-entry resolver and the saved-stars
 * reader are installed as callbacks, which run later and look up their objects at that time. The
 * resolver's three indices link the parts: they name the world, track and game type of a race, and
 * a negative one means there is no such entry.
 */
#include "game/progression/ProgressionSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/data/GameIds.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/PlayerDataObjects.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/garage/GarageManager.h"
#include "game/progression/CoinManager.h"
#include "game/progression/LevelSystem.h"
#include "game/progression/QuestsManager.h"
#include "game/progression/ResultsScreen.h"
#include "game/progression/SavingNotice.h"
#include "game/race/RaceSession.h"
#include "game/race/ResultsFlow.h"
#include "game/race/ScoreManager.h"
#include "game/race/TrackScene.h"
#include "game/race/ui/RaceScreenLayout.h"
#include "game/services/GoogleAnalyticsScene.h"

namespace game {

GameProgress* startPlayerData(const std::string& contentDir, const std::string& sceneAfterLoad) {
    GameProgress* progress = PlayerDataObjects::create(contentDir);
    if (auto* services = engine::GameObject::find("GoogleSaveManager")) {
        engine::BuildScope scope;
        auto* gpm = services->addComponent<GooglePlayManager>();
        // Must be set before the step below, because that frame runs the component's start, which
        // is given the scene to load.
        gpm->sceneToLoad = sceneAfterLoad;
        services->addComponent<QuestsManager>();
        services->addComponent<GoogleAnalyticsScene>();
    }
    LevelSystem::levelUpAnalytics() = [](int level) {
        // The instance is looked up at each level-up, so the report is dropped quietly when no
        // analytics component exists.
        if (auto* a = GoogleAnalyticsScene::instance) a->LevelUpEvent(level);
    };
    // the game-services component's start loads the profile
    engine::Engine::step(0.0f);
    SavingNotice::install();  // the store is open now: say so on every screen when it cannot save
    // The step has run by now, so a missing instance means the profile did not come up; callers
    // get null even though create returned an object.
    if (!GameProgress::Instance()) {
        engine::Log::error("the profile component did not start");
        return nullptr;
    }
    return progress;
}

namespace {
// Where the raced track sits in the world tree, and what the results screen shows of it.
void resolveEntry(const RaceOptions& options, GarageManager& garage) {
    if (!garage.gameObject().getComponent<CoinManager>()) garage.gameObject().addComponent<CoinManager>();
    auto* wcGO = engine::GameObject::find("WorldContainer");
    auto* wc = wcGO ? wcGO->getComponent<WorldContainer>() : nullptr;
    // Without a world container the selected entry is left as it was, and no warning is logged.
    if (!wc) return;
    // A reference, so the indices, name and icon found below go straight into the garage's
    // selection.
    GameType& entry = garage.selectedGameType;
    for (std::size_t w = 0; w < wc->worldContainer.size(); ++w) {
        const World& world = wc->worldContainer[w];
        for (std::size_t t = 0; t < world.trackContainer.size(); ++t) {
            const Track& track = world.trackContainer[t];
            // A track without a matching game type and difficulty does not end the search: the
            // loops go on to later tracks and worlds, and the first full match wins.
            if (track.sceneNameToLoad != options.track) continue;
            for (std::size_t k = 0; k < track.gameTypeContainer.size(); ++k) {
                const GameType& g = track.gameTypeContainer[k];
                if (g.gameType != options.gameType || g.difficulty != options.difficulty) continue;
                entry.worldIndex = static_cast<int>(w);
                entry.trackIndex = static_cast<int>(t);
                entry.gameTypeIndex = static_cast<int>(k);
                // Empty names and icons are skipped so that they do not wipe what the selection
                // already holds.
                if (!g.name.empty()) entry.name = g.name;
                if (!g.icon.empty()) entry.icon = g.icon;
                auto& info = garage.selectedMapInfoForGameOver;
                info.worldName = world.worldName;
                info.trackName = track.trackName;
                info.kroki = track.miniMap;
                const auto& boards = GameIds::get().leaderboards.LeaderboardDict;
                auto it = boards.find(std::string(leaderboardName(track.leaderboardName)));
                // A track whose board name is not in the dictionary gets an empty id, which also
                // clears the id of an earlier race.
                info.leaderBoardId = it != boards.end() ? it->second : std::string();
                return;
            }
        }
    }
    engine::Log::warning("results: " + options.track + " has no " + std::string(enumName(options.gameType)) +
                         " " + std::string(enumName(options.difficulty)) +
                         " entry in the worlds; the race is not recorded");
    // All three become -1 together, so the indices of an earlier race cannot be taken for this
    // one; the stars reader below answers 0 for them.
    entry.worldIndex = entry.trackIndex = entry.gameTypeIndex = -1;
}
}  // namespace

void installRaceProgression() {
    ResultsFlow::screenBuilder() = [](engine::GameObject* panel, RaceObjects& race) {
        buildResultsScreen(panel, race);
    };
    // the saving strip keeps clear of each race screen's driving controls
    static std::uint64_t notices = 0;
    // The id is kept across calls and the old installer removed first, so a repeated install
    // leaves one callback, not two. An id of 0 stands for none yet.
    if (notices) removeRaceObjectInstaller(notices);
    notices = addRaceObjectInstaller(std::nullopt, [](TrackScene&) {
        auto* canvas = engine::GameObject::find("MenuCanvas");
        auto* layout = canvas ? canvas->getComponent<RaceScreenLayout>() : nullptr;
        if (auto* n = engine::GameObject::findObjectOfType<SavingNotice>(true); n && layout)
            n->keepClearOf(layout);
    });
    RaceSession::entryResolver() = &resolveEntry;
    ScoreManager::savedStarsReader = [](int w, int t, int k) {
        // Negative indices have to be caught before the casts below, where -1 would turn into a
        // huge unsigned number.
        if (!GameProgress::Instance() || w < 0 || t < 0 || k < 0) return 0;
        auto records = SaveManager::GetWorldJsonData();
        const auto W = static_cast<std::size_t>(w), T = static_cast<std::size_t>(t),
                   K = static_cast<std::size_t>(k);
        // The saved records can hold fewer entries than the world tree. Each size is checked
        // before the next level is indexed, and an entry without a record counts as 0 stars.
        if (W >= records.wrlds.size() || T >= records.wrlds[W].trcks.size() ||
            K >= records.wrlds[W].trcks[T].gmtyps.size())
            return 0;
        return records.wrlds[W].trcks[T].gmtyps[K].st;
    };
}

}  // namespace game
