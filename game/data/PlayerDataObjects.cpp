#include "game/data/PlayerDataObjects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/data/CarJsonManager.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldJsonManager.h"

namespace game {

GameProgress* PlayerDataObjects::create(const std::string& contentDir) {
    // Read both files before any object exists, so a bad file leaves nothing half made.
    CarCatalog cars = CarCatalog::load(contentDir);
    std::vector<World> worlds = WorldContainer::LoadDesign(contentDir);
    // and the player's store: one that cannot be read stops the start here, with its reason
    engine::Prefs::require();

    engine::BuildScope scope;
    auto* vehicleList = engine::GameObject::create("VehicleList");
    vehicleList->addComponent<CarJsonManager>()->catalog = std::move(cars);
    engine::dontDestroyOnLoad(vehicleList);

    auto* worldObject = engine::GameObject::create("WorldContainer");
    worldObject->addComponent<WorldContainer>()->worldContainer = std::move(worlds);
    worldObject->addComponent<WorldJsonManager>();
    worldObject->addComponent<LocalVersionChangeTest>();
    engine::dontDestroyOnLoad(worldObject);

    auto* services = engine::GameObject::create("GoogleSaveManager");
    services->addComponent<SaveManager>();
    auto* progress = services->addComponent<GameProgress>();
    engine::dontDestroyOnLoad(services);
    return progress;
}

}  // namespace game
