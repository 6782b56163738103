/*
 * Adds the smaller pieces round the main menu and the sideways scrolling of row lists.
 * buildMenuAids() is the entry point: it needs the screens to exist and skips the parts whose
 * screen or container is missing. makeScrollingRow() wires a row, a view and a bar together, after
 * which FitRowToItems measures the items every frame, sets the row's width and switches the bar on
 * or off.
 */
#include "game/menu/MenuAids.h"

#include <algorithm>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"
#include "game/garage/GarageManager.h"
#include "game/menu/MainMenuEvents.h"
#include "game/menu/ScrollBarEffect.h"
#include "game/menu/SwitchScreens.h"
#include "game/menu/UpdateYourGame.h"
#include "game/menu/WorldManager.h"
#include "game/race/ui/HudStyle.h"
#include "game/settings/AudioManager.h"

namespace game {

namespace ui = engine::ui;
namespace anchor = engine::ui::anchor;

void FitRowToItems::lateUpdate() {
    auto* row = getComponent<ui::RectTransform>();
    if (!row || !view) return;
    float lo = 0, hi = 0;
    bool any = false;
    for (auto* child : transform().children()) {
        // Hidden items take no room, so filtering a list also narrows the row.
        if (!child->gameObject().activeSelf()) continue;
        auto* r = child->gameObject().getComponent<ui::RectTransform>();
        if (!r) continue;
        // items are centred boxes on the row's middle
        const float half = r->sizeDelta.x * 0.5f;
        lo = any ? std::min(lo, r->anchoredPosition.x - half) : r->anchoredPosition.x - half;
        hi = any ? std::max(hi, r->anchoredPosition.x + half) : r->anchoredPosition.x + half;
        any = true;
    }
    const float viewWidth = view->rect().width;
    // The row is centred, so it has to reach the farther side in both directions. Items 200 wide
    // at -300, 0 and 500 give lo -400 and hi 600, so need is 1200: in a view of 1000 the row
    // becomes 1200 wide and the bar shows. With no items need is 0 and the row takes the view's
    // width.
    const float need = any ? 2 * std::max(-lo, hi) : 0;
    row->sizeDelta.x = std::max(viewWidth, need);
    // Half a unit of slack keeps rounding from showing the bar for a row that just fits.
    if (bar) bar->setActive(need > viewWidth + 0.5f);
}

namespace menu {

void makeScrollingRow(engine::GameObject* row, const std::string& viewName) {
    auto* rowRect = row->getComponent<ui::RectTransform>();
    auto* parent = row->transform().parent() ? &row->transform().parent()->gameObject() : nullptr;
    if (!rowRect || !parent) return;
    // The view copies the row's box now, before scrolling moves the row or fitting widens it.
    auto* view = ui::makeRect(parent, viewName, rowRect->anchoredPosition, rowRect->sizeDelta);
    // The bar's centre lies 18 units below the row's lower edge: a row 200 high at y 0 puts it at
    // -118. Its width follows the row up to 600.
    auto* bar = ui::makeImage(parent, viewName + "Bar",
                              rowRect->anchoredPosition - engine::vec2(0, rowRect->sizeDelta.y * 0.5f + 18),
                              {std::min(600.0f, rowRect->sizeDelta.x), 14}, {0, 0, 0, 0.45f});
    ui::stylePanel(bar, 7);
    auto* handle = ui::makeImage(&bar->gameObject(), "Handle", {0, 0}, {0, 0}, hud::Yellow);
    ui::stylePanel(handle, 7);
    auto* hr = handle->gameObject().getComponent<ui::RectTransform>();
    hr->sizeDelta = {0, 0};
    auto* scrollbar = bar->gameObject().addComponent<ui::Scrollbar>();
    scrollbar->direction = ui::Scrollbar::Direction::LeftToRight;
    scrollbar->handleRect = hr;
    auto* scroll = row->addComponent<ui::ScrollRect>();
    scroll->content = rowRect;
    scroll->viewport = view;
    scroll->vertical = false;
    scroll->horizontalScrollbar = scrollbar;
    bar->gameObject().addComponent<ScrollBarEffect>()->scrollbar = scrollbar;
    // The fitting sits on the row, not on the bar, because it must keep running while the bar is
    // switched off.
    auto* fit = row->addComponent<FitRowToItems>();
    fit->view = view;
    fit->bar = &bar->gameObject();
    bar->gameObject().setActive(false);
}

void addScrollIntro(const std::string& barPath) {
    auto* bar = engine::GameObject::find(barPath);
    // A bar that already has the effect, such as one from makeScrollingRow(), does not get a
    // second.
    if (!bar || bar->getComponent<ScrollBarEffect>()) return;
    bar->addComponent<ScrollBarEffect>();
}

namespace {
void buildServicesRow(engine::GameObject* mainScreen, SwitchScreens* screens) {
    auto* row = &ui::makeRect(mainScreen, "Services", {0, 0}, {760, 60})->gameObject();
    auto* rr = row->getComponent<ui::RectTransform>();
    // Equal anchors and pivot pin the row's own corner to the screen's, so the margin is measured
    // from there.
    rr->anchorMin = rr->anchorMax = rr->pivot = anchor::BottomLeft;
    rr->anchoredPosition = {hud::Margin, hud::Margin};
    struct Entry {
        const char* name;
        const char* caption;
        float width;
        void (SwitchScreens::*fn)();
    };
    const Entry entries[] = {{"RateButton", "RATE", 130, &SwitchScreens::rateApp},
                             {"LeaderboardButton", "LEADERBOARDS", 230, &SwitchScreens::ShowLeaderboard},
                             {"AchievementsButton", "ACHIEVEMENTS", 230, &SwitchScreens::ShowAchievements},
                             {"QuestsButton", "QUESTS", 140, &SwitchScreens::ShowQuests}};
    float x = 0;
    for (const auto& e : entries) {
        // The handler outlives the local table, so the method pointer is copied out of the entry.
        auto fn = e.fn;
        ui::makeAnchoredButton(
            row, e.name, e.caption, anchor::BottomLeft, {x, 0}, {e.width, 60},
            [screens, fn] { (screens->*fn)(); }, hud::ButtonColour);
        // The buttons start at 0, 140, 380 and 620, and the last ends at 760, the row's width; a
        // new entry needs a wider row.
        x += e.width + 10;
    }
}
}  // namespace

void buildMenuAids(engine::GameObject* canvas, SwitchScreens* screens) {
    // The audio manager is looked up at each click, so this hook can be set before there is one.
    GarageManager::clickSound() = [] {
        if (AudioManager::instance) AudioManager::instance->playClickEffect();
    };
    if (screens->mainMenu) buildServicesRow(screens->mainMenu, screens);
    if (screens->worldManager && screens->worldManager->trackButtonsContainer)
        makeScrollingRow(screens->worldManager->trackButtonsContainer, "TrackList");
    // This comes before the developer buttons, which look for the update notice on the canvas.
    buildUpdateYourGamePanel(canvas);
    if (screens->mainMenu) buildDeveloperButtons(canvas, screens->mainMenu);
}

}  // namespace menu

}  // namespace game
