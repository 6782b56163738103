/*
 * Builds the tier shop with its receipt popup and runs the purchase from button press to saved
 * result. OpenPerformance() fills the category buttons from the save; a press goes to
 * PerformanceButtonHandler(), which previews the next tier on the bars, remembers the category in
 * pendingTuneIndex and opens the popup. OK and Cancel lead to PurchaseTier() and CancelPurchase(),
 * which both clear that index and set the car's spec back to what the save holds. The handlers
 * find the widgets by path, so the object names given in the builder must match the paths used
 * below it.
 */
#include "game/garage/ui/PerformanceShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/data/CarRecords.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageScene.h"
#include "game/garage/ui/GarageUi.h"

namespace game {

using engine::GameObject;
using engine::vec2;
using engine::vec4;
using namespace garage;
namespace ui = engine::ui;

void buildPerformanceShop(GameObject* canvas, GarageScreens* s) {
    auto* shop = &ui::makeStretched(canvas, "Performance Shop")->gameObject();
    auto* list = &ui::makeRect(shop, "Category Button List", {120, -250}, {1000, 150})->gameObject();
    for (int k = 0; k < 5; ++k) {
        // The category's position k is what the handler receives, and the header doubles as the
        // object's name, from which OpenPerformance() rebuilds the path. Centres run from x -400
        // to 400 in steps of 200.
        auto* b = button(list, kHeaders[k], "", {-400.0f + k * 200, 0}, {190, 140},
                         [s, k] { s->PerformanceButtonHandler(k); }, {0.1f, 0.18f, 0.3f, 0.95f});
        // The button's own label is switched off because the header, tier and price texts below
        // take its place.
        if (auto* t = b->gameObject().transform().find("Text")) t->gameObject().setActive(false);
        ui::makeText(&b->gameObject(), "Header", kHeaders[k], {0, 45}, {180, 30}, 20);
        auto* tier = &ui::makeRect(&b->gameObject(), "Tier Panel", {0, 5}, {180, 40})->gameObject();
        ui::makeText(tier, "Tier No", "1", {0, 0}, {180, 40}, 30);
        auto* bottom = &ui::makeRect(&b->gameObject(), "Bottom Panel", {0, -45}, {180, 36})->gameObject();
        ui::makeText(bottom, "PriceText", "", {0, 0}, {180, 36}, 22);
    }
    button(shop, "Back", "BACK", {520, 290}, {180, 70}, [s] { s->ClosePerformance(); },
           {0.4f, 0.4f, 0.45f, 1});
    shop->setActive(false);

    auto* popup = &ui::makeStretched(canvas, "Performance PopUp")->gameObject();
    ui::makeImage(popup, "Shade", {0, 0}, {4000, 4000}, {0, 0, 0, 0.6f});
    auto* panel = &ui::makeImage(popup, "Panel", {0, 0}, {560, 340}, {0.12f, 0.14f, 0.2f, 1})->gameObject();
    auto* infoTexts = &ui::makeRect(panel, "Info Texts", {0, 50}, {540, 200})->gameObject();
    // The receipt's empty texts are filled by PerformanceButtonHandler() just before the popup is
    // shown.
    ui::makeText(infoTexts, "ItemHeaders", "", {0, 70}, {520, 44}, 32);
    auto* tiers = &ui::makeRect(infoTexts, "Tier Panel", {0, 20}, {520, 40})->gameObject();
    ui::makeText(tiers, "Tier No 1", "", {-80, 0}, {120, 40}, 28);
    ui::makeText(tiers, "Arrow", ">", {0, 0}, {40, 40}, 28);
    ui::makeText(tiers, "Tier No 2", "", {80, 0}, {120, 40}, 28);
    auto* values = &ui::makeRect(infoTexts, "Values", {0, -30}, {520, 40})->gameObject();
    ui::makeText(values, "CurrentValue", "", {-80, 0}, {120, 40}, 26);
    ui::makeText(values, "AddValue", "", {80, 0}, {160, 40}, 26);
    auto* bottom = &ui::makeRect(panel, "Bottom", {0, -110}, {520, 90})->gameObject();
    auto* ok =
        button(bottom, "OK", "", {110, 0}, {220, 76}, [s] { s->PurchaseTier(); }, {0.1f, 0.65f, 0.25f, 1});
    if (auto* t = ok->gameObject().transform().find("Text")) t->gameObject().setActive(false);
    // Despite its name this text shows the price of the pending tier, not the player's coins.
    ui::makeText(&ok->gameObject(), "TotalCoinsToUnlock", "00", {0, 0}, {200, 60}, 30);
    button(bottom, "Cancel", "CANCEL", {-110, 0}, {200, 76}, [s] { s->CancelPurchase(); },
           {0.5f, 0.2f, 0.2f, 1});
    popup->setActive(false);
}

// Also serves as the refresh after a purchase, since it rewrites each button from a fresh read of
// the save.
void GarageScreens::OpenPerformance() {
    show("Car Screen", false);
    show("Performance Shop", true);
    const auto data = SaveManager::GetCarJsonData();
    const auto& rec = data.cars[currentCarIndex];
    for (int k = 0; k < 5; ++k) {
        const auto t = kPerformance[k];
        const int sel = rec.selectedItemsDict.at(t);
        const auto& items = shop->catalog().cars[currentCarIndex].catalogue(t);
        const std::string base = std::string("Performance Shop/Category Button List/") + kHeaders[k];
        // Tiers are stored from 0 and shown from 1, so a saved 0 reads "1".
        setText(base + "/Tier Panel/Tier No", std::to_string(sel + 1));
        // True when no tier follows the fitted one: with 4 items and sel 3, 3 + 1 reaches the
        // size. The price lookup below depends on this, as items[sel + 1] would then lie past the
        // end.
        const bool maxed = sel + 1 >= static_cast<int>(items.size());
        setText(base + "/Bottom Panel/PriceText", maxed ? "MAXED OUT" : std::to_string(items[sel + 1].price));
        if (auto* g = child(base)) g->getComponent<ui::Button>()->interactable = !maxed;
    }
    SetSpecBars();
}

// Offers the tier after the fitted one. Nothing is bought here; the choice waits in
// pendingTuneIndex until the popup is answered.
void GarageScreens::PerformanceButtonHandler(int typeIndex) {
    const auto t = kPerformance[typeIndex];
    const auto data = SaveManager::GetCarJsonData();
    const int sel = data.cars[currentCarIndex].selectedItemsDict.at(t);
    const auto& items = shop->catalog().cars[currentCarIndex].catalogue(t);
    // Keeps items[sel + 1] in range even if the call comes for a category that is already at its
    // last tier.
    if (sel + 1 >= static_cast<int>(items.size())) return;
    const int price = items[sel + 1].price;
    SetSpecBars(typeIndex, sel + 1);            // the bar previews the tier before it is bought
    // A balance equal to the price is enough. CancelPurchase() also puts the bars back to the
    // saved tiers.
    if (SaveManager::GetTotalCoin() < price) {  // too few coins: the pending choice is dropped
        CancelPurchase();
        return;
    }
    pendingTuneIndex = typeIndex;
    const float base = carSpec->GetPerformanceBaseValue(t);
    // Both figures are rounded before they are subtracted, so current plus the shown gain equals
    // the next tier's figure. On the top speed bar, 170 gives 35 and 195 gives 47.5, rounded up to
    // 48, so the popup reads 35 and +13.
    const int current = zeroToHundred(typeIndex, base + carSpec->GetPerformanceTierValue(t, sel));
    const int next = zeroToHundred(typeIndex, base + carSpec->GetPerformanceTierValue(t, sel + 1));
    const std::string p = "Performance PopUp/Panel/";
    setText(p + "Info Texts/ItemHeaders", kHeaders[typeIndex]);
    setText(p + "Info Texts/Tier Panel/Tier No 1", std::to_string(sel + 1));
    setText(p + "Info Texts/Tier Panel/Tier No 2", std::to_string(sel + 2));
    setText(p + "Info Texts/Values/CurrentValue", std::to_string(current));
    setText(p + "Info Texts/Values/AddValue", "+" + std::to_string(next - current));
    setText(p + "Bottom/OK/TotalCoinsToUnlock", coinFormat(price));
    show("Performance PopUp", true);
}

// Without a pending category the purchase is skipped, but the popup still closes and the screen is
// still refreshed.
void GarageScreens::PurchaseTier() {
    if (pendingTuneIndex >= 0) {
        // A refusal is logged and otherwise handled like a success: the screen is redrawn from
        // whatever the save now holds.
        const auto r = shop->BuyNextTier(currentCarIndex, kPerformance[pendingTuneIndex]);
        if (r != garage::Refusal::None)
            engine::Log::warning(std::string("tier not bought: ") + garage::refusalName(r));
    }
    pendingTuneIndex = -1;
    show("Performance PopUp", false);
    // The save is read again after the purchase attempt, so that the spec, the coin total and the
    // buttons show its outcome rather than the preview.
    carSpec->SetToSavedTuneItems(SaveManager::GetCarJsonData());
    setText("Top Menu/Top Left Panel/TotalCoin", coinFormat(SaveManager::GetTotalCoin()));
    OpenPerformance();
}

void GarageScreens::CancelPurchase() {
    pendingTuneIndex = -1;
    show("Performance PopUp", false);
    carSpec->SetToSavedTuneItems(SaveManager::GetCarJsonData());
    SetSpecBars();
}

// Leaves by way of CancelPurchase(), so neither an open receipt nor a previewed tier is carried
// back to the car screen.
void GarageScreens::ClosePerformance() {
    CancelPurchase();
    show("Performance Shop", false);
    show("Car Screen", true);
    HandleCarAndScreen();
}

}  // namespace game
