#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Enums.h"
#include "game/menu/UserInfoPanelManager.h"

namespace game {

class SwitchScreens;

// A game type's first-time explanation: "GOT IT" goes on to the car and shows it again next
// time; "DON'T SHOW AGAIN" sets the game type's first-time flag first.
class PopUpFirstTime : public engine::Component {
  public:
    SwitchScreens* switchScreens = nullptr;
    void NeverShowAgain();
    void SwitchScreenToCarSelectionFromMapSelection();
};

// The returning player's gift: shown while "OldUser" is 1; collecting pays 35000 coins once.
class PopUpOldUser : public engine::Component {
  public:
    static constexpr int kGiftCoins = 35000;
    engine::GameObject* popUpOldUser = nullptr;
    void start() override;
    void AddOldUserCredits();
};

namespace menu {
// The pop-ups of the main menu, built onto its canvas.
void buildFirstTimePopUps(engine::GameObject* canvas, SwitchScreens* screens);
void buildOldUserPopUp(engine::GameObject* canvas);
engine::GameObject* buildPilotPanel(engine::GameObject* canvas, SwitchScreens* screens);
}  // namespace menu

}  // namespace game
