#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/Enums.h"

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

// The pilot panel: name, level, XP of the level, total play time; signed out it offers the sign-in.
class UserInfoPanelManager : public engine::Component {
  public:
    engine::ui::Text* usernameText = nullptr;
    engine::ui::Text* levelText = nullptr;
    engine::ui::Text* xpText = nullptr;
    engine::ui::Text* totalPlayTimeText = nullptr;
    engine::GameObject* loggedInPanel = nullptr;
    engine::GameObject* notLoggedInPanel = nullptr;
    void onEnable() override;
    void update() override;  // follows the sign-in state while shown
    void CheckLoggedIn();
    void SetMyInfo();
    void LoginLogout();

  private:
    int lastState_ = -1;
};

namespace menu {
// "2 hours 5 minutes" of a play time in seconds, as the pilot panel writes it.
std::string playTimeText(double seconds);
// The pop-ups of the main menu, built onto its canvas.
void buildFirstTimePopUps(engine::GameObject* canvas, SwitchScreens* screens);
void buildOldUserPopUp(engine::GameObject* canvas);
engine::GameObject* buildPilotPanel(engine::GameObject* canvas, SwitchScreens* screens);
}  // namespace menu

}  // namespace game
