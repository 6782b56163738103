#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class GarageScreens;

// The full-screen unlock notice: a count with " NEW CARS" / " NEW MAP", or "CHALLENGING RACES",
// and a button that goes straight to the new thing.
class NewCarAndMapController : public engine::Component {
  public:
    engine::ui::Button* backgroundButton = nullptr;
    engine::ui::Text* messageText = nullptr;
    engine::ui::Text* messagePopText = nullptr;
    engine::ui::Text* buttonText = nullptr;
    engine::ui::Button* goToButton = nullptr;
    engine::GameObject *newCarIcon = nullptr, *newWorldIcon = nullptr, *newChallengingIcon = nullptr;
    GarageScreens* carSelector = nullptr;

    // The map and game-type screens live with the main menu: it sets these when it hosts the notice.
    std::function<void(int)> onGoToMap;
    std::function<void()> onGoToRace;
    // The interface sounds of the notice's animation (new unlock, charge, swoosh), when an audio
    // owner is there to play them.
    static std::function<void(int)>& soundHook();

    void awake() override;
    // newItemType: 0 cars, 1 maps, 2 Challenging.
    void HandleNewUnlockedPopupAction(int newItemType, int itemIndex, int count);
    void GoToCar(int carIndex);
    void GoToMap(int mapIndex);
    void GoToRace();
    void EnableBackgroundButton();
    void MakeIconsInactive();
    void PlayNewUnlockSoundFX();
    void PlayChargeSoundFX();
    void PlayStartUpSoundFX();
    void Hide();
};

// "NewCarAndMapPopUp" under the canvas, hidden; its controller is returned.
NewCarAndMapController* buildUnlockNotice(engine::GameObject* canvas, GarageScreens* screens);

}  // namespace game
