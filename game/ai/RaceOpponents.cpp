/*
 * Puts the AI opponents of a track into its scene. A one-time installer runs when a track scene is
 * set up, loads the track's tables, hands the level lists to the RaceManager object and gives a
 * creator object one prepared car template per listed car. Once the creator announces its cars, a
 * small listener records their AI level and possible limiter factors in their race statistics.
 */
#include "game/ai/RaceOpponents.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/vehicle/VehicleController.h"
#include "game/ai/AICarCreator.h"
#include "game/ai/AICarLevelHolder.h"
#include "game/ai/AICarStarter.h"
#include "game/ai/AIPerformanceTables.h"
#include "game/ai/AISpeedLimiter.h"
#include "game/content/CarTemplates.h"
#include "game/core/DesignData.h"
#include "game/data/CarCatalog.h"
#include "game/garage/CarSpecs.h"
#include "game/race/CarCheckPointController.h"
#include "game/race/CarRaceParts.h"
#include "game/race/CarRaceStats.h"
#include "game/race/GameTypeInGameController.h"
#include "game/race/TrackScene.h"

namespace game {

namespace {

// Opponents wear their own paint, so the player's car stands out on the grid.
const engine::vec4 slotPaint[4] = {
    {0.15f, 0.45f, 0.9f, 1}, {0.1f, 0.65f, 0.3f, 1}, {0.85f, 0.85f, 0.88f, 1}, {0.55f, 0.15f, 0.7f, 1}};

// An opponent is its garage car at the first item of every category (the level table then sets
// its pace): CarSpecs says so to whatever reads a car's make-up, the nitro tank among them, and
// carries the slot's paint as its colour.
void addOpponentSpecs(engine::GameObject& t, const std::string& car, const content::CarDesign& design,
                      const CarCatalog& catalog, int slot) {
    // The position in the catalog becomes the car's id, so the loop needs the index and not just
    // the match. A name the catalog lacks ends in the throw below.
    for (std::size_t i = 0; i < catalog.cars.size(); ++i) {
        if (catalog.cars[i].name != car) continue;
        auto* specs = t.addComponent<CarSpecs>();
        specs->configure(catalog.cars[i], design);
        specs->id = static_cast<int>(i);
        specs->dressFromProfile = false;
        // The modulo keeps the index inside the four paints: slot 5 would wear paint 1.
        if (!specs->carColors.list.empty()) specs->carColors.list[0].carColor = slotPaint[slot % 4];
        return;
    }
    throw ContentError(std::string(CarCatalog::kFile) + ": no car named '" + car +
                       "' for an AI car (named in the track's AI table)");
}

// Builds the car first, then adds what depends on it: the starter and the limiter both look up the
// VehicleController when they wake.
engine::GameObject* buildAITemplate(const std::string& car, int slot, const CarCatalog& catalog) {
    const auto design = content::CarDesign::load(car);
    auto* t = content::buildCarTemplate(design, content::CarRole::AI);
    fitRaceParts(*t, design, false);
    t->name = car;
    if (auto* body = t->transform().find("Chassis/Body"))
        if (auto* mr = body->gameObject().getComponent<engine::MeshRenderer>();
            mr && !mr->materials.empty()) {
            // The material is copied before it is recoloured, because materials are held by shared
            // pointers and a change in place would show on every mesh using the same one. Two
            // Coupes in slots 1 and 2 thus get separate copies, ending in _ai1 and _ai2.
            auto paint = std::make_shared<engine::Material>(*mr->materials[0]);
            paint->name += "_ai" + std::to_string(slot);
            paint->color = slotPaint[slot % 4];
            mr->materials[0] = paint;
        }
    addOpponentSpecs(*t, car, design, catalog, slot);
    t->addComponent<AICarStarter>();
    t->addComponent<AISpeedLimiter>();
    t->addComponent<CarCheckPointController>();
    return t;
}

// Fills the report's AI level on each created car.
class OpponentLevels : public engine::Component {
  public:
    // Set right after the component is added, so it is read when the event arrives and not while
    // enabling. A null creator records level 0.
    AICarCreator* creator = nullptr;
    void onEnable() override { EventManager::OnAICarsCreated.add(this, &OpponentLevels::Created); }
    void onDisable() override { EventManager::OnAICarsCreated.remove(this, &OpponentLevels::Created); }
    void Created(engine::GameObject*, const CarOrderMap& cars) {
        for (auto& [car, order] : cars) {
            auto* stats = car->getComponent<CarRaceStats>();
            // Statistics already on the car are kept and extended.
            if (!stats) stats = car->addComponent<CarRaceStats>();
            stats->aiLevel = creator ? creator->GetAILevel() : 0;
            // A limiter that switched itself off has no factors to report. An active one passes
            // one factor per threshold, so 1.0 appears twice, for thresholds 1 and -1.
            if (auto* limiter = car->getComponent<AISpeedLimiter>(); limiter && limiter->enabled()) {
                std::vector<float> factors;
                for (auto& [lead, factor] : limiter->speedLimitsDict) factors.push_back(factor);
                stats->expectFactors(factors);
            }
        }
    }
};

}  // namespace

AICarCreator* buildRaceOpponents(const std::string& track, GameTypes gameType, std::uint32_t seed) {
    AITrackTables tables = AITrackTables::load(track);
    // Refers into the local tables object; the holder gets copies of the lists below, since that
    // object ends with this function.
    const AIPerformanceTable& table = tables.forGameType(gameType);
    auto* rm = engine::GameObject::findWithTag("RaceManager");
    // Reuses the scene's RaceManager or creates one with the tag, because other code, such as the
    // speed limiter, finds it by tag.
    if (!rm) {
        rm = engine::GameObject::create("RaceManager");
        rm->tag = "RaceManager";
    }
    auto* holder = rm->getComponent<AICarLevelHolder>();
    if (!holder) holder = rm->addComponent<AICarLevelHolder>();
    holder->aiCarPerformances_NORMAL = table.normal;
    holder->aiCarPerformances_HARD = table.hard;

    auto* go = engine::GameObject::create("AICarCreator");
    auto* creator = go->addComponent<AICarCreator>();
    creator->seed = seed;
    // A Time Challenge still gets its level tables and a creator, but no car templates, so the
    // catalog is not loaded for it.
    if (gameType != GameTypes::TimeChallange && !tables.aiCars.empty()) {
        const CarCatalog catalog = CarCatalog::load(engine::Application::contentPath());
        for (std::size_t i = 0; i < tables.aiCars.size(); ++i)
            creator->AICars.push_back(buildAITemplate(tables.aiCars[i], static_cast<int>(i), catalog));
    }
    go->addComponent<OpponentLevels>()->creator = creator;
    return creator;
}

void installOpponents() {
    // Lives as long as the process. runBatchRace calls this before every race, and a second
    // registration would build the opponents twice in one scene.
    static bool installed = false;
    if (installed) return;
    installed = true;
    addRaceObjectInstaller(std::nullopt, [](TrackScene& scene) {
        // A failure is logged and goes no further, so the exception does not reach the code that
        // sets up the scene. The cap is filled in before the creator is built.
        try {
            // an entry the menu did not fill in takes its world's cap
            if (scene.race.controller && scene.race.controller->gameType.aiLevelCap <= 0)
                scene.race.controller->gameType.aiLevelCap = worldAILevelCap(scene.track);
            buildRaceOpponents(scene.track, scene.entry.gameType, raceStartOptions().seed);
        } catch (const std::exception& e) {
            engine::Log::error(e.what());
        }
    });
}

}  // namespace game
