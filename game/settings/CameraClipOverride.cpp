#include "game/settings/CameraClipOverride.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace game {

void CameraClipOverride::awake() {
    scenesToOverride.push_back("Dayt1");
}

// the scene builder sets the fields after adding the component, so the plane changes at start
void CameraClipOverride::start() {
    if (!camera) camera = getComponent<engine::Camera>();
    const std::string& scene = engine::SceneManager::activeScene().name();
    if (camera &&
        std::find(scenesToOverride.begin(), scenesToOverride.end(), scene) != scenesToOverride.end())
        camera->farClipPlane = farPlane;
}

}  // namespace game
