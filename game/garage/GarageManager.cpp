#include "game/garage/GarageManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

GarageManager* GarageManager::instance = nullptr;
int GarageManager::selectedCarIndex = 0;

namespace {
const bool defined =
    engine::Engine::defineSubsystem(engine::SubsystemId::Garage, {nullptr, [] {
                                                                      GarageManager::instance = nullptr;
                                                                      GarageManager::selectedCarIndex = 0;
                                                                  }});
}  // namespace

void GarageManager::awake() {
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

void GarageManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace game
