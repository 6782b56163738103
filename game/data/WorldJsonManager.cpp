/*
 * Fits stored world progress to the shape of the current design tree. One merge routine serves
 * both a new profile, where it starts from an empty record, and an update, where it starts from
 * the parsed stored text. The same routine also extends and saves the list of unseen maps, so even
 * asking for a new user's text writes to the preferences. The developer operation runs this merge
 * and the car merge on the live profile and then saves the results.
 */
#include "game/data/WorldJsonManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/data/CarJsonManager.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"

namespace game {

void WorldJsonManager::awake() {
    Container();
}

// Looks the sibling component up on first use and keeps the pointer. A failed lookup returns null
// and is tried again on the next call, so callers have to handle null.
WorldContainer* WorldJsonManager::Container() {
    if (!worldContainer) worldContainer = gameObject().getComponent<WorldContainer>();
    return worldContainer;
}

AllUnseenMapsData WorldJsonManager::DealWithCurrentUnseenMapsJson() {
    return SaveManager::GetUnseenMapJsonData();
}

// Matches stored and designed entries by position alone, never by name. New worlds, tracks and
// game types must therefore go at the end of their lists; one inserted in the middle would take
// over its neighbour's progress. Stored entries beyond the design are dropped from the result.
AllWorldsClassForJson WorldJsonManager::WorldListToAllWorldsClassForJsonBuffer(
    const std::vector<World>& worlds, const AllWorldsClassForJson& current) {
    AllWorldsClassForJson result;
    const std::size_t W = current.wrlds.size();
    AllUnseenMapsData unseen = DealWithCurrentUnseenMapsJson();
    const std::size_t U = unseen.mapList.size();
    const int earned = SaveManager::GetEarnedStars();
    for (std::size_t i = 0; i < worlds.size(); ++i) {
        const World& world = worlds[i];
        const std::vector<TrackClassForJson>* storedTracks = i < W ? &current.wrlds[i].trcks : nullptr;
        WorldClassForJson wr;
        // Only worlds past the end of the stored list are added; existing flags stay as they are.
        // A world the player can already afford starts as seen: with 25 stars earned, one that
        // needs 20 gets 1 and one that needs 30 gets 0.
        if (i >= U) unseen.mapList.push_back({world.worldName, earned >= world.StarsToUnlock() ? 1 : 0});
        for (std::size_t j = 0; j < world.trackContainer.size(); ++j) {
            const std::vector<GameTypeClassForJson>* storedTypes =
                storedTracks && j < storedTracks->size() ? &(*storedTracks)[j].gmtyps : nullptr;
            TrackClassForJson tr;
            for (std::size_t k = 0; k < world.trackContainer[j].gameTypeContainer.size(); ++k) {
                // With two stored game types and three designed ones, the first two keep their st
                // and sc and the third starts at 0, 0.
                if (storedTypes && k < storedTypes->size())
                    tr.gmtyps.emplace_back((*storedTypes)[k].st, (*storedTypes)[k].sc);
                else
                    tr.gmtyps.push_back(CreateNewEmptyGameTypeClassForJson());
            }
            wr.trcks.push_back(std::move(tr));
        }
        result.wrlds.push_back(std::move(wr));
    }
    SaveManager::SaveUnseenMapJsonData(unseen);
    return result;
}

// Merging into an empty record gives each designed game type zero progress. Without a container
// the result has no worlds.
std::string WorldJsonManager::GetNewUserWorldJson() {
    static const std::vector<World> none;
    auto* c = Container();
    return WorldListToAllWorldsClassForJsonBuffer(c ? c->worldContainer : none, {}).toJson();
}

std::string WorldJsonManager::AddNewWorldsToSavedWorldJson(const std::string& storedWorldJson) {
    AllWorldsClassForJson current;
    try {
        current = AllWorldsClassForJson::fromJson(storedWorldJson);
    } catch (const RecordFormatError& e) {
        // After unreadable text current is still empty, so the merge below goes on as for a new
        // user. The old text is handed over first, because the caller will save the new text in
        // its place.
        GameProgress::keepUnreadable("GameDataPrefs.WorldJson", storedWorldJson, e.what());
    }
    static const std::vector<World> none;
    auto* c = Container();
    std::string json = WorldListToAllWorldsClassForJsonBuffer(c ? c->worldContainer : none, current).toJson();
    engine::Log::info("currentWorldJSONData=" + json);
    return json;
}

void LocalVersionChangeTest::AddNewItems() {
    auto* vl = engine::GameObject::find("VehicleList");
    auto* wc = engine::GameObject::find("WorldContainer");
    auto* cars = vl ? vl->getComponent<CarJsonManager>() : nullptr;
    auto* worlds = wc ? wc->getComponent<WorldJsonManager>() : nullptr;
    auto* gp = GameProgress::Instance();
    // Checked before either merge runs, so a missing object leaves the profile and the preferences
    // untouched.
    if (!cars || !worlds || !gp) {
        engine::Log::error("LocalVersionChangeTest: VehicleList, WorldContainer or the profile is missing");
        return;
    }
    const std::string storedWorld = gp->Data().WorldJson().value_or("");
    engine::Log::info("GameProgress.Instance.Data.WorldJson:" + storedWorld);
    // Yields two texts: the first holds the car records, the second the unclicked tune items. Both
    // merges finish before the saves below begin.
    auto carTexts = cars->AddNewItemsToSavedCarJson(gp->Data().CarJson().value_or(""));
    std::string worldText = worlds->AddNewWorldsToSavedWorldJson(storedWorld);
    SaveManager::SaveUnclickedTuneItems(carTexts[1]);
    SaveManager::SaveCarJsonData(carTexts[0]);
    SaveManager::SaveWorldJsonData(worldText);
}

}  // namespace game
