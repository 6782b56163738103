#include "game/settings/SettingsAndAudio.h"

#include "engine/core/GameObject.h"
#include "game/data/SaveManager.h"
#include "game/settings/AudioManager.h"
#include "game/settings/GameSettingsManager.h"

namespace game {

void installSettingsAndAudio() {
    if (!SaveManager::Instance()) {
        // first-run values (mini-map and reflections on ...) must be in the store before they apply
        auto* keeper = engine::GameObject::create("SaveManager");
        keeper->addComponent<SaveManager>();
        engine::dontDestroyOnLoad(keeper);
    }
    if (!GameSettingsManager::instance)
        engine::GameObject::create("GameSettingsManager")->addComponent<GameSettingsManager>();
    AudioManager::create();
}

}  // namespace game
