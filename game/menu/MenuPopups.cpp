/*
 * Builds the main menu's pop-ups and pilot panel in code and carries out what the first-time and
 * gift buttons do. The builders create the objects hidden and connect buttons to components
 * through captured pointers. The first-time pop-ups are handed to SwitchScreens through its slots,
 * the pilot panel through the return value, while the gift pop-up is shown by its own component at
 * start. Choices that must outlast the menu go through SaveManager.
 */
#include "game/menu/MenuPopups.h"

#include "engine/ui/UiFactory.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/SaveManager.h"
#include "game/garage/GarageManager.h"
#include "game/menu/SwitchScreens.h"
#include "game/progression/CoinManager.h"
#include "game/progression/LevelSystem.h"
#include "game/race/ui/HudStyle.h"

namespace game {

namespace {
namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;
const engine::vec4 kCard{0.09f, 0.11f, 0.18f, 0.97f};
const engine::vec4 kGo{0.1f, 0.55f, 0.2f, 0.95f};
}  // namespace

void PopUpFirstTime::NeverShowAgain() {
    // The flag is stored for the game type selected in the garage at the moment of the tap, so
    // that selection must already match the pop-up on show. Without a garage manager no flag is
    // set, but the player still moves on.
    if (auto* garage = GarageManager::Instance())
        SaveManager::SetFirstTimeGameTypePlay(garage->selectedGameType.gameType);
    SwitchScreenToCarSelectionFromMapSelection();
}

void PopUpFirstTime::SwitchScreenToCarSelectionFromMapSelection() {
    // The component sits on the pop-up's root, so this hides the dimmed background together with
    // the card.
    gameObject().setActive(false);
    if (switchScreens) switchScreens->SwitchScreenToCarSelectionFromMapSelection();
}

void PopUpOldUser::start() {
    if (popUpOldUser) popUpOldUser->setActive(SaveManager::GetOldUser() == 1);
}

void PopUpOldUser::AddOldUserCredits() {
    if (SaveManager::GetOldUser() != 1) return;  // paid once
    // The running coin manager takes the gift when there is one; otherwise the coins go straight
    // into the save, so the gift is paid either way.
    if (auto* coins = CoinManager::Instance())
        coins->AddCoins(kGiftCoins);
    else
        SaveManager::AddCoins(kGiftCoins);
    // Clearing the flag is what makes a second tap return at the top of this method, and what
    // keeps start() from showing the gift again.
    SaveManager::SetOldUser(0);
    if (popUpOldUser) popUpOldUser->setActive(false);
}

namespace menu {

namespace {
struct Explanation {
    const char* name;
    const char* title;
    const char* text;
};
// The order matters: buildFirstTimePopUps pairs these rows by index with its list of slots. A row
// moved here without its slot would show the wrong explanation for a game type.
const Explanation kExplanations[] = {
    {"FirstTimeTimeChPopUp", "TIME CHALLENGE",
     "Reach each gate before the clock runs out.\nEvery second you save is carried to the next gate."},
    {"FirstTimeSpeedTrapPopUp", "SPEED TRAP",
     "Pass the speed traps as fast as you can.\nThe fastest total of the field wins."},
    {"FirstTimeSprintPopUp", "AI RACE", "Four AI cars, one finish line.\nCross it first!"},
};

// Returns the full-screen root, not the card. Callers look the card up by the name "Panel" and
// hang their texts and buttons on it, so that name must stay the same in both places.
engine::GameObject* popUpCard(engine::GameObject* canvas, const std::string& name, engine::vec2 size) {
    auto* pop = &ui::makeStretched(canvas, name)->gameObject();
    pop->addComponent<ui::Image>()->color = {0, 0, 0, 0.6f};  // takes the taps meant for the menu
    ui::makePanel(pop, "Panel", anchor::Center, {0, 0}, size, kCard);
    return pop;
}
}  // namespace

void buildFirstTimePopUps(engine::GameObject* canvas, SwitchScreens* screens) {
    // Pointers to the SwitchScreens fields let one loop fill three differently named members. The
    // count in the loop, this list and kExplanations must agree.
    engine::GameObject** slots[] = {&screens->firstTimeTimeChPopUp, &screens->firstTimeSpeedTrapPopUp,
                                    &screens->firstTimeSprintPopUp};
    for (int i = 0; i < 3; ++i) {
        const auto& e = kExplanations[i];
        auto* pop = popUpCard(canvas, e.name, {820, 400});
        auto* panel = &pop->transform().find("Panel")->gameObject();
        auto* c = pop->addComponent<PopUpFirstTime>();
        c->switchScreens = screens;
        ui::makeLabel(panel, "Title", e.title, anchor::Top, {0, -20}, {780, 70}, 50, hud::Yellow,
                      hud::Outline);
        ui::makeLabel(panel, "Text", e.text, anchor::Center, {0, 20}, {760, 140}, 30, hud::White);
        ui::makeAnchoredButton(
            panel, "NeverShowAgain", "DON'T SHOW AGAIN", anchor::Bottom, {-170, 24}, {420, 80},
            [c] { c->NeverShowAgain(); }, hud::ButtonColour);
        ui::makeAnchoredButton(
            panel, "Continue", "GOT IT", anchor::Bottom, {230, 24}, {260, 80},
            [c] { c->SwitchScreenToCarSelectionFromMapSelection(); }, kGo);
        pop->setActive(false);
        *slots[i] = pop;
    }
}

void buildOldUserPopUp(engine::GameObject* canvas) {
    auto* pop = popUpCard(canvas, "PopUpOldUser", {760, 380});
    auto* panel = &pop->transform().find("Panel")->gameObject();
    // The component goes on the canvas rather than on the pop-up, because the pop-up is switched
    // off below and the component has to switch it on from start().
    auto* c = canvas->addComponent<PopUpOldUser>();
    c->popUpOldUser = pop;
    ui::makeLabel(panel, "Title", "WELCOME BACK!", anchor::Top, {0, -20}, {720, 70}, 50, hud::Yellow,
                  hud::Outline);
    ui::makeLabel(panel, "Text",
                  "Thank you for racing with us again.\nHere is a gift for your garage:", anchor::Center,
                  {0, 40}, {720, 100}, 30, hud::White);
    // The amount is written out as text, apart from kGiftCoins, so the two have to be changed
    // together.
    ui::makeLabel(panel, "Coins", "35,000 COINS", anchor::Center, {0, -40}, {720, 60}, 44, hud::Yellow,
                  hud::Outline);
    ui::makeAnchoredButton(
        panel, "Collect", "COLLECT", anchor::Bottom, {0, 24}, {320, 80}, [c] { c->AddOldUserCredits(); },
        kGo);
    pop->setActive(false);
}

engine::GameObject* buildPilotPanel(engine::GameObject* canvas, SwitchScreens* screens) {
    auto* panel =
        &ui::makePanel(canvas, "UserInfoPanel", anchor::Right, {-hud::Margin, -30}, {460, 480}, kCard)
             ->gameObject();
    ui::makeLabel(panel, "Title", "PILOT", anchor::Top, {0, -16}, {420, 56}, 40, hud::Yellow, hud::Outline);
    // Both panels take the same rectangle and would overlap if shown together. The manager
    // receives both, one for each sign-in state.
    auto* in = &ui::makeRect(panel, "LoggedInPanel", {0, 5}, {440, 290})->gameObject();
    auto* out = &ui::makeRect(panel, "NotLoggedInPanel", {0, 5}, {440, 290})->gameObject();
    auto* picture = ui::makeImage(in, "ProfilePicture", {0, 0}, {96, 96});
    auto* pr = picture->gameObject().getComponent<ui::RectTransform>();
    // Equal minimum and maximum anchors keep the picture at its fixed size, and the matching pivot
    // makes the position below count from the panel's top left corner.
    pr->anchorMin = pr->anchorMax = pr->pivot = anchor::TopLeft;
    pr->anchoredPosition = {10, 0};
    picture->preserveAspect = true;
    auto* m = panel->addComponent<UserInfoPanelManager>();
    m->profileImage = picture;
    m->loggedInPanel = in;
    m->notLoggedInPanel = out;
    // The image is assigned before this call so that the manager already holds it when it is given
    // the empty picture.
    m->SetMyProfilePicture({});
    auto left = [](ui::Text* t) {
        t->alignment = ui::Text::Anchor::MiddleLeft;
        return t;
    };
    m->usernameText =
        left(ui::makeLabel(in, "Username", "", anchor::TopLeft, {122, -4}, {310, 44}, 32, hud::White));
    m->levelText =
        left(ui::makeLabel(in, "Level", "", anchor::TopLeft, {122, -52}, {310, 44}, 32, hud::Yellow));
    m->xpText = ui::makeLabel(in, "XP", "", anchor::Top, {0, -112}, {420, 44}, 30, hud::White);
    m->totalPlayTimeText =
        ui::makeLabel(in, "PlayTime", "", anchor::Top, {0, -162}, {420, 44}, 28, hud::White);
    // This button and "SIGN IN" below call the same method, so the direction is not decided here
    // but in the manager.
    ui::makeAnchoredButton(
        in, "SignOut", "SIGN OUT", anchor::Bottom, {0, 0}, {240, 64}, [m] { m->LoginLogout(); },
        hud::ButtonColour);
    ui::makeLabel(out, "Text", "Sign in to keep your\nleaderboards and achievements.", anchor::Top, {0, -20},
                  {420, 100}, 28, hud::White);
    ui::makeAnchoredButton(
        out, "SignIn", "SIGN IN", anchor::Bottom, {0, 0}, {240, 64}, [m] { m->LoginLogout(); }, kGo);
    ui::makeAnchoredButton(
        panel, "Close", "CLOSE", anchor::Bottom, {0, 16}, {240, 64},
        [screens] { screens->ClosePanelsFromUI(); }, hud::ButtonColour);
    // Hidden until asked for; the caller keeps the returned pointer, which is how SwitchScreens
    // gets hold of the panel.
    panel->setActive(false);
    return panel;
}

}  // namespace menu

}  // namespace game
