/*
 * Builds the unlock popup and drives it from announcement to dismissal. buildUnlockNotice()
 * creates the widgets, hands them to the controller and leaves the popup hidden.
 * HandleNewUnlockedPopupAction() then picks the message, icon and target for one kind of unlock
 * and shows it. The go-to button runs that target and hides the popup, while a press on the
 * background just hides it. Car targets go to the garage screens; map and race targets go through
 * callbacks that the host may leave unset, in which case a warning is logged.
 */
#include "game/garage/ui/UnlockNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/garage/GarageScene.h"
#include "game/garage/ui/GarageUi.h"

namespace game {

using engine::GameObject;
namespace ui = engine::ui;

// One function object shared by all controllers, created empty on first use. It is returned by
// reference so that an audio owner can assign it.
std::function<void(int)>& NewCarAndMapController::soundHook() {
    static std::function<void(int)> f;
    return f;
}

void NewCarAndMapController::awake() {
    // The search runs only if no screens were assigned; the null tests here let awake() run before
    // the builder has filled the fields.
    if (!carSelector) carSelector = GameObject::findObjectOfType<GarageScreens>(true);
    // pressable once the notice has come up
    if (backgroundButton) backgroundButton->interactable = false;
}

void NewCarAndMapController::MakeIconsInactive() {
    for (auto* icon : {newCarIcon, newWorldIcon, newChallengingIcon})
        if (icon) icon->setActive(false);
}

// Needs the texts and the go-to button to be set, as they are used without a null test. itemIndex
// goes to the car or map target and plays no part for type 2.
void NewCarAndMapController::HandleNewUnlockedPopupAction(int newItemType, int itemIndex, int count) {
    // The button is reused for each notice. Without this, a second notice would also run the first
    // one's target.
    goToButton->onClick.removeAllListeners();
    std::string message, label;
    std::function<void()> action;
    GameObject* icon = nullptr;
    switch (newItemType) {
        case 2:
            messageText->fontSize = 40;
            messagePopText->fontSize = 40;
            message = "CHALLENGING RACES";
            label = "GO TO RACE";
            action = [this] { GoToRace(); };
            icon = newChallengingIcon;
            break;
        case 1:
            // A count of 1 reads "1 NEW MAP", 3 reads "3 NEW MAPS"; cars follow the same rule.
            message = std::to_string(count) + (count < 2 ? " NEW MAP" : " NEW MAPS");
            label = "GO TO MAP";
            action = [this, itemIndex] { GoToMap(itemIndex); };
            icon = newWorldIcon;
            break;
        case 0:
            message = std::to_string(count) + (count < 2 ? " NEW CAR" : " NEW CARS");
            label = "GO TO CAR";
            action = [this, itemIndex] { GoToCar(itemIndex); };
            icon = newCarIcon;
            break;
        default:
            engine::Log::error("HATALI CAR OR MAP! \n CarORMap degeri 1 ve ya 0 olmali.");
            gameObject().setActive(true);
            return;
    }
    buttonText->text = label;
    // The listener keeps its own copy of action, because the local one is gone by the time the
    // button is pressed. The target runs first, then the popup closes.
    goToButton->onClick.addListener([this, action] {
        action();
        Hide();
    });
    // The three icons share one spot on the panel, so the previous notice's icon has to go before
    // the new one appears.
    MakeIconsInactive();
    if (icon) icon->setActive(true);
    messageText->text = message;
    messagePopText->text = message;
    gameObject().setActive(true);
    // no animation to wait for: the notice is up at once
    PlayNewUnlockSoundFX();
    // Comes after the popup is activated because awake() turns this button off; if awake() runs on
    // that activation, enabling earlier would be undone.
    EnableBackgroundButton();
}

void NewCarAndMapController::GoToCar(int carIndex) {
    if (carSelector) carSelector->GoToCar(carIndex);
}
void NewCarAndMapController::GoToMap(int mapIndex) {
    if (onGoToMap)
        onGoToMap(mapIndex);
    else
        engine::Log::warning("no map screen here to show world " + std::to_string(mapIndex));
}
void NewCarAndMapController::GoToRace() {
    if (onGoToRace)
        onGoToRace();
    else
        engine::Log::warning("no game-type screen here for the Challenging races");
}

void NewCarAndMapController::EnableBackgroundButton() {
    if (backgroundButton) backgroundButton->interactable = true;
}
void NewCarAndMapController::Hide() {
    gameObject().setActive(false);
}
void NewCarAndMapController::PlayNewUnlockSoundFX() {
    // The hook may be empty, and calling an empty std::function throws, hence the test. The number
    // tells the hook which sound is meant: 0 new unlock, 1 charge, 2 start-up.
    if (auto& f = soundHook()) f(0);
}
void NewCarAndMapController::PlayChargeSoundFX() {
    if (auto& f = soundHook()) f(1);
}
void NewCarAndMapController::PlayStartUpSoundFX() {
    if (auto& f = soundHook()) f(2);
}

NewCarAndMapController* buildUnlockNotice(GameObject* canvas, GarageScreens* screens) {
    auto* popup = &ui::makeStretched(canvas, "NewCarAndMapPopUp")->gameObject();
    auto* c = popup->addComponent<NewCarAndMapController>();
    c->carSelector = screens;
    auto* bg = ui::makeButton(popup, "Background", "", {0, 0}, {4000, 4000}, {0, 0, 0, 0.7f});
    if (auto* t = bg->gameObject().transform().find("Text")) t->gameObject().setActive(false);
    // Closing by the background drops the notice without going anywhere.
    bg->onClick.addListener([c] { c->Hide(); });
    c->backgroundButton = bg;
    auto* panel = &ui::makePanel(popup, "Panel", ui::anchor::Center, {0, 20}, {620, 380}, ui::theme::Panel)
                       ->gameObject();
    namespace anchor = ui::anchor;
    c->newCarIcon =
        &ui::makeIcon(panel, "New Car Icon", ui::Icon::Speed, anchor::Top, {0, -24}, 110)->gameObject();
    c->newWorldIcon =
        &ui::makeIcon(panel, "New World Icon", ui::Icon::Gate, anchor::Top, {0, -24}, 110)->gameObject();
    c->newChallengingIcon =
        &ui::makeIcon(panel, "New Challenging Icon", ui::Icon::Trophy, anchor::Top, {0, -24}, 110)
             ->gameObject();
    // the message twice: the second a soft shadow just below it, the same size
    c->messagePopText = ui::makeText(panel, "MessagePop", "", {3, 7}, {600, 70}, 48);
    c->messagePopText->color = {0, 0, 0, 0.45f};
    c->messageText = ui::makeText(panel, "Message", "", {0, 10}, {600, 70}, 48);
    // The empty listener is a placeholder that HandleNewUnlockedPopupAction() removes before
    // adding the real one.
    auto* go = garage::button(panel, "GoTo", "", {0, -120}, {300, 84}, [] {}, {0.1f, 0.65f, 0.25f, 1});
    c->goToButton = go;
    // Keeps hold of the button's label, since its wording changes with the kind of unlock.
    c->buttonText = go->gameObject().getComponentInChildren<ui::Text>(true);
    c->buttonText->fontSize = 30;
    c->MakeIconsInactive();
    popup->setActive(false);
    return c;
}

}  // namespace game
