/*
 * Runs the world page: picks a world, shows its tracks or its lock, and leads on to the game types
 * of a pressed track. Every move between worlds ends in CreateWorldPanel, which sets the active
 * index, clears the old buttons and rebuilds the page from the world list, the stored progress and
 * the earned stars. That index is shared state: the lock check, the track buttons and the seen
 * record all read it, so it has to be valid before they run. Opening an unlocked world also
 * updates the saved record of worlds already looked at.
 */
#include "game/menu/WorldManager.h"

#include <algorithm>

#include <string>

#include "engine/ui/UiFactory.h"
#include "game/core/DebugModeControl.h"
#include "game/core/Strings.h"
#include "game/data/SaveManager.h"
#include "game/garage/NewItemsManager.h"
#include "game/menu/MenuLocks.h"
#include "game/menu/SwitchScreens.h"
#include "game/menu/TrackManager.h"
#include "game/race/ui/HudStyle.h"

namespace game {

namespace {
bool unlockAllMaps() {
    // Without a debug control object the real star requirement applies.
    auto* dev = DebugModeControl::Instance;
    return dev && dev->UnlockAllMaps();
}
}  // namespace

bool WorldManager::CheckIfWorldIsUnlocked() const {
    // Indexes without a check, so the list must not be empty and the active index must be in
    // range; CreateWorldPanel sees to both before it calls.
    return menu::worldUnlocked(worldContainer[static_cast<std::size_t>(activeWorldIndex)], earnedStars,
                               unlockAllMaps());
}

void WorldManager::CreateWorldPanel(int worldIndex) {
    if (worldContainer.empty()) return;
    // An index outside the list is pulled to the nearest world: with three worlds, 7 opens world 2
    // and -1 opens world 0.
    activeWorldIndex = std::clamp(worldIndex, 0, static_cast<int>(worldContainer.size()) - 1);
    const World& world = worldContainer[static_cast<std::size_t>(activeWorldIndex)];
    worldName = world.worldName;
    if (worldNameText) worldNameText->text = world.worldName;
    CleanAllButtons();
    // Hidden before the lock check because MarkWorldSeen may show it again; the other way round
    // would hide a badge just earned.
    if (newWorldBadge) newWorldBadge->setActive(false);
    if (CheckIfWorldIsUnlocked()) {
        CreateTrackButtons();
        if (lockPanel) lockPanel->setActive(false);
        MarkWorldSeen();
    } else {
        if (lockPanel) lockPanel->setActive(true);
        if (requiredStarCountText) requiredStarCountText->text = std::to_string(world.StarsToUnlock());
        if (lockProgressText)
            lockProgressText->text = menu::starsProgress(earnedStars, world.StarsToUnlock());
    }
    ControlNextBackButtons();
}

// An open world not looked at yet shows "NEW" once; the record then says it has been seen.
void WorldManager::MarkWorldSeen() {
    auto unseen = SaveManager::GetUnseenMapJsonData();
    const auto i = static_cast<std::size_t>(activeWorldIndex);
    // A world with no entry in the record gets no badge and writes nothing.
    if (i >= unseen.mapList.size()) return;
    auto& entry = unseen.mapList[i];
    // The value 2 marks a world as seen, so a second visit ends here with the badge still hidden.
    if (entry.isMapSeen == 2) return;
    if (newWorldBadge) newWorldBadge->setActive(true);
    entry.isMapSeen = 2;
    SaveManager::SaveUnseenMapJsonData(unseen);
    // the notice's manager holds the records too: it must not write the old state back
    if (auto* items = NewItemsManager::Instance(); items && i < items->mapsData.mapList.size()) {
        auto& held = items->mapsData.mapList[i];
        // Only a held entry of 1 is taken off the count, which is kept from going below zero. With
        // a count of 2 and a held 1, the visit leaves a count of 1 and an entry of 2.
        if (held.isMapSeen == 1 && items->newUnseenMapCount > 0) --items->newUnseenMapCount;
        held.isMapSeen = 2;
    }
}

void WorldManager::GoToWorld(int worldIndex) {
    // Steps past either end are refused here; passed on, they would be clamped and rebuild the
    // page already shown.
    if (worldIndex < 0 || worldIndex >= static_cast<int>(worldContainer.size())) return;
    CreateWorldPanel(worldIndex);
}

void WorldManager::goToNextWorld() {
    GoToWorld(activeWorldIndex + 1);
}

void WorldManager::goToPreviousWorld() {
    GoToWorld(activeWorldIndex - 1);
}

void WorldManager::ControlNextBackButtons() {
    const int last = static_cast<int>(worldContainer.size()) - 1;
    // With three worlds, last is 2: world 0 offers only next, world 1 both, world 2 only back.
    if (nextWorldButton) nextWorldButton->setActive(activeWorldIndex < last);
    if (backWorldButton) backWorldButton->setActive(activeWorldIndex > 0);
}

void WorldManager::CleanAllButtons() {
    if (!trackButtonsContainer) return;
    // a copy: outside a frame each destroy takes effect at once
    const auto children = trackButtonsContainer->transform().children();
    for (auto* child : children) {
        auto& go = child->gameObject();
        go.name += "(removed)";  // the new page's buttons take the names before the old ones go
        // Within a frame the destroy takes effect later, so the old button is hidden now and does
        // not stay visible beside the new ones.
        go.setActive(false);
        engine::destroy(&go);
    }
}

void WorldManager::CreateTrackButtons() {
    namespace ui = engine::ui;
    namespace anchor = engine::ui::anchor;
    const World& world = worldContainer[static_cast<std::size_t>(activeWorldIndex)];
    const int n = static_cast<int>(world.trackContainer.size());
    const float w = 330, gap = 30;
    for (int i = 0; i < n; ++i) {
        const Track& track = world.trackContainer[static_cast<std::size_t>(i)];
        // Centres the row on the container: the pitch is 330 + 30 = 360, so three tracks stand at
        // -360, 0 and 360, and two at -180 and 180.
        const float x = (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f) * (w + gap);
        auto* button = ui::makeAnchoredButton(
            trackButtonsContainer, "Track" + std::to_string(i), "", anchor::Center, {x, 0}, {w, 260},
            [this, i] { OnTrackButtonClicked(i); }, hud::ButtonColour);
        auto* box = &button->gameObject();
        // Looked up before the labels below are added, so the text found can only be the button's
        // own empty caption.
        if (auto* caption = box->getComponentInChildren<ui::Text>()) caption->gameObject().setActive(false);
        ui::makeLabel(box, "Name", track.trackName, anchor::Top, {0, -20}, {w - 20, 50}, 34, hud::White,
                      hud::Outline);
        ui::makeLabel(box, "Length", Strings::TrackLength(track.lengthKm), anchor::Top, {0, -80},
                      {w - 20, 40}, 26, hud::White);
        const auto stored = menu::storedTrack(allWorldsClassForJson, activeWorldIndex, i);
        // The most stars the track can give, counting every game type it lists, whether played or
        // not.
        const int total = static_cast<int>(track.gameTypeContainer.size()) * menu::kMaxStarsForOneGameType;
        ui::makeLabel(box, "Stars",
                      std::to_string(menu::trackStarsEarned(stored)) + "/" + std::to_string(total),
                      anchor::Top, {0, -140}, {w - 20, 44}, 30, hud::Yellow);
        ui::makeIcon(box, "StarIcon", ui::Icon::Star, anchor::Top, {-56, -144}, 34);
        ui::makeLabel(box, "Score", std::to_string(menu::trackScore(stored)), anchor::Top, {0, -195},
                      {w - 20, 40}, 26, hud::White);
        ui::makeIcon(box, "ScoreIcon", ui::Icon::Trophy, anchor::Top, {-64, -198}, 32);
    }
}

void WorldManager::OnTrackButtonClicked(int trackIndex) {
    const World& world = worldContainer[static_cast<std::size_t>(activeWorldIndex)];
    // The index is checked against the world active at the press, and one that does not fit leaves
    // the screen as it is.
    if (trackIndex < 0 || trackIndex >= static_cast<int>(world.trackContainer.size())) return;
    if (switchScreens) switchScreens->switchScreenToSelectGameType();
    if (switchScreens && switchScreens->trackManager)
        switchScreens->trackManager->CreateTrackPanel(
            world.trackContainer[static_cast<std::size_t>(trackIndex)], world.worldName);
}

}  // namespace game
