/*
 * Listens to the game's events and passes achievement ids to the Google Play component. The first
 * component to awake becomes the shared instance; start subscribes the handlers and onDestroy
 * removes the same set. The finish of a race and a sign-in both lead to the all-stars check, which
 * compares the stars in the saved records with the stored total. Without a Google Play component
 * the reports are dropped.
 */
#include "game/progression/QuestsManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/data/GameIds.h"
#include "game/data/GameProgress.h"
#include "game/data/GooglePlayManager.h"
#include "game/data/SaveManager.h"

namespace game {

namespace {
// Returns a reference to the one static pointer, so callers can both read and set it. The first
// call also registers the reset that clears it with the engine.
QuestsManager*& slot() {
    static QuestsManager* instance = nullptr;
    static bool registered = false;
    if (!registered) {
        registered = true;
        engine::Engine::addResetFunction(&QuestsManager::ResetStatics);
    }
    return instance;
}
void unlock(const std::string& id) {
    if (auto* gpm = GooglePlayManager::Instance()) gpm->UnlockAchievement(id);
}
}  // namespace

QuestsManager* QuestsManager::Instance() {
    return slot();
}
void QuestsManager::ResetStatics() {
    slot() = nullptr;
}

void QuestsManager::awake() {
    // A second component does not replace the first as the shared instance, though it still
    // subscribes in its own start.
    if (!slot()) slot() = this;
    // the start-up star calculation reports through here
    GameProgress::allStarsAchievement() = [] {
        // Goes through the shared instance instead of capturing this, so the hook stays harmless
        // after the component is destroyed.
        if (auto* q = QuestsManager::Instance()) q->GetAllStars_Achivement();
    };
}

void QuestsManager::onDestroy() {
    // Just the component that holds the slot may clear it; destroying a duplicate must leave the
    // real instance in place.
    if (slot() == this) slot() = nullptr;
    // An object destroyed before its start ran has nothing to remove. Each event added in start
    // needs its partner here, or the event would keep calling a destroyed object.
    if (subscribed_) {
        EventManager::OnRaceFinish_Quest.remove(this, &QuestsManager::RaceFinish_Quest);
        EventManager::OnFlyTime_Quest.remove(this, &QuestsManager::FlyTime_Quest);
        EventManager::OnNitro_Quest.remove(this, &QuestsManager::Nitro_Quest);
        EventManager::OnPurchasePerformance_Quest.remove(this, &QuestsManager::PurchasePerformance_Quest);
        EventManager::OnPurchaseCustomization_Quest.remove(this, &QuestsManager::PurchaseCustomization_Quest);
        EventManager::OnPurchaseCar_Quest.remove(this, &QuestsManager::PurchaseCar_Quest);
        EventManager::OnCompleteAQuest_Quest.remove(this, &QuestsManager::CompleteAQuest_Quest);
        EventManager::OnGooglePlayLoggedIn.remove(this, &QuestsManager::CheckAllStars);
    }
}

void QuestsManager::start() {
    subscribed_ = true;
    EventManager::OnRaceFinish_Quest.add(this, &QuestsManager::RaceFinish_Quest);
    EventManager::OnFlyTime_Quest.add(this, &QuestsManager::FlyTime_Quest);
    EventManager::OnNitro_Quest.add(this, &QuestsManager::Nitro_Quest);
    EventManager::OnPurchasePerformance_Quest.add(this, &QuestsManager::PurchasePerformance_Quest);
    EventManager::OnPurchaseCustomization_Quest.add(this, &QuestsManager::PurchaseCustomization_Quest);
    EventManager::OnPurchaseCar_Quest.add(this, &QuestsManager::PurchaseCar_Quest);
    EventManager::OnCompleteAQuest_Quest.add(this, &QuestsManager::CompleteAQuest_Quest);
    EventManager::OnGooglePlayLoggedIn.add(this, &QuestsManager::CheckAllStars);
}

void QuestsManager::RaceFinish_Quest(int, bool, const GameType&) {
    const auto& a = GameIds::get().achievements;
    unlock(a.Wellcome);
    // These achievements count races, so each id moves up by one step per finish instead of being
    // unlocked outright.
    if (auto* gpm = GooglePlayManager::Instance())
        for (auto& id : a.RaceComplete) gpm->PostIncrementAchievements(id, 1);
    // the level before this race's XP is written (that happens at the end of the frame)
    const int level = SaveManager::GetLevel();
    // Goes through every threshold reached, not just the newest: at level 10, entries needing 5
    // and 10 are both reported, which makes up for reports missed earlier.
    for (auto& [needed, id] : a.PilotLevels)
        if (level >= needed) unlock(id);
    CheckAllStars();
}

void QuestsManager::PurchaseCar_Quest(int carUnlockLevel) {
    // Takes in cars that unlock at level 18 or higher; 17 itself does not count.
    if (carUnlockLevel > 17) {
        unlock(GameIds::get().achievements.LEGENDARY);
        engine::Log::info("LEGENDRY");
    }
}

void QuestsManager::FlyTime_Quest(float) {}
void QuestsManager::Nitro_Quest(float) {}
void QuestsManager::PurchasePerformance_Quest(int) {}
void QuestsManager::PurchaseCustomization_Quest(int) {}
void QuestsManager::CompleteAQuest_Quest() {}

void QuestsManager::GetAllStars_Achivement() {
    unlock(GameIds::get().achievements.AllTheStars);
}
void QuestsManager::UnlockAllCars_Achivement() {
    unlock(GameIds::get().achievements.AllTheCars);
}
void QuestsManager::MaxOutACar_Achivement() {
    unlock(GameIds::get().achievements.MaxingOut);
}

void QuestsManager::CheckAllStars() {
    if (!GameProgress::Instance()) return;
    const int needed = SaveManager::GetTotalStars();
    // With a total of 0, a player with no stars would pass the comparison below and get the
    // achievement.
    if (needed <= 0) return;  // the totals are not worked out yet
    int earned = 0;
    for (auto& w : SaveManager::GetWorldJsonData().wrlds)
        for (auto& t : w.trcks)
            for (auto& g : t.gmtyps) earned += g.st;
    // At least, not exactly: the sum runs over all records, so it may exceed the needed total.
    if (earned >= needed) GetAllStars_Achivement();
}

}  // namespace game
