#pragma once
#include "engine/core/Component.h"

namespace game {

// Stand-in for the loading screen's quit dialog: the back key opens it in the race scene; it all
// but stops time and pauses the sound until the player cancels, or ends the game.
class QuitDialog : public engine::Component {
  public:
    engine::GameObject* quitScreen = nullptr;
    // Set while a quit dialog that lives across scenes (the loading screen's) takes the back key.
    static inline bool backKeyTakenElsewhere = false;

    void update() override;
    void ShowQuitPanel();
    void QuitGame();
    void CancelQuitGame();
};

}  // namespace game
