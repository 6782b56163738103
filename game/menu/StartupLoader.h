#pragma once
#include <memory>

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

}  // namespace game
