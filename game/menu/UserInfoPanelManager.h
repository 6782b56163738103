#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class LevelSystem;

// The pilot panel: the game services' name and picture, level, XP of the level, total play time;
// signed out it offers the sign-in. Follows the sign-in events while shown.
class UserInfoPanelManager : public engine::Component {
  public:
    // The square of the services' picture the panel shows, from its corner.
    static constexpr const char* kProfileSprite = "menu/profilePicture";
    static constexpr const char* kEmptyProfileSprite = "menu/emptyProfilePicture";

    engine::ui::Text* usernameText = nullptr;
    engine::ui::Text* levelText = nullptr;
    engine::ui::Text* xpText = nullptr;
    engine::ui::Text* totalPlayTimeText = nullptr;
    engine::ui::Image* profileImage = nullptr;
    std::string emptyProfilePicture = kEmptyProfileSprite;
    engine::GameObject* loggedInPanel = nullptr;
    engine::GameObject* notLoggedInPanel = nullptr;
    LevelSystem* levelSystem = nullptr;
    float profileRectDimens = 0;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void CheckLoggedIn();
    void SetMyInfo();
    void LoginLogout();
    // Shows the sprite (a texture name) in the picture; empty shows the empty picture.
    void SetMyProfilePicture(const std::string& sprite);

  private:
    void OnSignInChanged() { CheckLoggedIn(); }
};

namespace menu {
// "2 hours 5 minutes" of a play time in seconds, as the pilot panel writes it.
std::string playTimeText(double seconds);
// The side x side square at the picture's lower-left corner (where a picture's rectangle starts)
// into the texture store as `into`; a smaller picture gives its largest such square. False (and
// nothing stored) when there is no such picture.
bool cutProfileSquare(const std::string& picture, float side, const std::string& into);
}  // namespace menu

}  // namespace game
