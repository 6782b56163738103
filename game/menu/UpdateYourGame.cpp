/*
 * Tells the player that the store holds another build, and builds the panel that says so. The
 * builder creates the panel hidden and hands it to the component with the start check switched on.
 * The component's start then reads the store's version from the settings, compares it with the
 * running one and opens the panel if the comparison asks for it. UPDATE goes through the garage
 * manager, LATER through the PopUp on the panel's root.
 */
#include "game/menu/UpdateYourGame.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/UiFactory.h"
#include "game/core/Settings.h"
#include "game/data/GameData.h"
#include "game/garage/GarageManager.h"
#include "game/menu/PopUp.h"
#include "game/race/ui/HudStyle.h"

namespace game {

void UpdateYourGame::awake() {
    if (updateYourGamePanel) updateYourGamePanel->setActive(false);
}

void UpdateYourGame::start() {
    if (checkStoreVersionOnStart) ShowIfStoreHasAnotherVersion();
}

void UpdateYourGame::ShowUpdateYourGamePanel() {
    if (updateYourGamePanel) updateYourGamePanel->setActive(true);
}

bool UpdateYourGame::storeHasAnotherVersion(const std::string& appVersion, const std::string& storeVersion) {
    // An empty store version means it is not known, and answers false before any comparison is
    // made.
    return !storeVersion.empty() && VersionCheck::isXVersionOlderThanYVersion(appVersion, storeVersion);
}

bool UpdateYourGame::ShowIfStoreHasAnotherVersion() {
    // an environment override of "1.2" arrives as a number
    const auto& v = Settings::at(kLatestVersionSetting);
    // A text value is taken as it is and a number as its JSON form, so 1.2 becomes "1.2". Null or
    // any other kind gives an empty string, which shows no notice.
    const std::string store = v.is_string() ? v.get<std::string>() : v.is_number() ? v.dump() : std::string();
    if (!storeHasAnotherVersion(engine::Application::version(), store)) return false;
    engine::Log::info("update: the store has version " + store + ", this is " +
                      engine::Application::version());
    ShowUpdateYourGamePanel();
    return true;
}

namespace menu {

UpdateYourGame* buildUpdateYourGamePanel(engine::GameObject* canvas) {
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    auto* pop = &ui::makeStretched(canvas, "UpdateYourGamePanel")->gameObject();
    pop->addComponent<ui::Image>()->color = {0, 0, 0, 0.6f};  // takes the taps meant for the menu
    auto* close = pop->addComponent<PopUp>();
    auto* panel =
        &ui::makePanel(pop, "Panel", anchor::Center, {0, 0}, {760, 380}, {0.09f, 0.11f, 0.18f, 0.97f})
             ->gameObject();
    ui::makeLabel(panel, "Title", "UPDATE YOUR GAME", anchor::Top, {0, -20}, {720, 70}, 50, hud::Yellow,
                  hud::Outline);
    ui::makeLabel(panel, "Text",
                  "A new version of GateRush is out.\nUpdate to race with the newest cars\nand tracks.",
                  anchor::Center, {0, 20}, {720, 140}, 30, hud::White);
    ui::makeAnchoredButton(panel, "Update", "UPDATE", anchor::Bottom, {-150, 24}, {260, 80},
                           [] {
                               // The manager is looked up at the press, not when the panel is
                               // built; with none alive the press does nothing.
                               if (auto* garage = GarageManager::Instance()) garage->rateApp();
                           },
                           {0.1f, 0.55f, 0.2f, 0.95f});
    ui::makeAnchoredButton(
        panel, "Later", "LATER", anchor::Bottom, {150, 24}, {260, 80}, [close] { close->ClosePopUp(); },
        hud::ButtonColour);
    auto* c = canvas->addComponent<UpdateYourGame>();
    // The panel and the flag must both be set before start runs, since start reads the flag and
    // the notice needs the panel.
    c->updateYourGamePanel = pop;
    c->checkStoreVersionOnStart = true;
    pop->setActive(false);  // hidden from the start, as the component's creation leaves it
    return c;
}

}  // namespace menu

}  // namespace game
