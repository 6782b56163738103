#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// The update notice: hidden when created; shown when the store has a build other than this one.
class UpdateYourGame : public engine::Component {
  public:
    // The settings key of the store's current version (empty: not known, no notice).
    static constexpr const char* kLatestVersionSetting = "store.latestVersion";

    engine::GameObject* updateYourGamePanel = nullptr;
    // The menu's notice looks at the store's version before its first frame.
    bool checkStoreVersionOnStart = false;

    void awake() override;
    void start() override;
    void ShowUpdateYourGamePanel();
    // Shows the panel when the store's version is known and this build's differs from it.
    bool ShowIfStoreHasAnotherVersion();
    static bool storeHasAnotherVersion(const std::string& appVersion, const std::string& storeVersion);
};

namespace menu {
// "UpdateYourGamePanel" on the canvas, with UPDATE (the store page) and LATER.
UpdateYourGame* buildUpdateYourGamePanel(engine::GameObject* canvas);
}  // namespace menu

}  // namespace game
