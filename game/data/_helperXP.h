#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

class GameProgress;

// Developer info panel: XP, signed-in user, total play time and time since the last save or load.
class _helperXP : public engine::Component {
  public:
    engine::WeakRef<engine::ui::Text> xpText, userNameText, playTimeText, timeTimeText;
    GameProgress* gameProgress = nullptr;  // found through GameProgress::Instance() when left empty

    // The game-services component plugs the signed-in user's name in here.
    static std::function<std::string()>& signedInUserName();

    void update() override;
};

}  // namespace game
