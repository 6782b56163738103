#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace game {

// The start-up scene's loader: shows "Fetching driver data", loads the profile (or makes a new
// player, or merges what an update shipped), works out the star totals and loads "MainMenu" in the
// background.
class StartupLoader : public engine::Component {
  public:
    engine::ui::Text* loadingText = nullptr;
    engine::ui::Text* messageText = nullptr;

    void start() override;

  private:
    std::shared_ptr<engine::AsyncOperation> load_;
};

namespace menu {
// What the last start-up's update merge added, for the menu's notice.
struct StartupNews {
    std::vector<std::string> newWorlds, newCars;
};
StartupNews& startupNews();
// Seconds since the process started (0 when the system does not say).
double secondsSinceProcessStart();
}  // namespace menu

}  // namespace game
