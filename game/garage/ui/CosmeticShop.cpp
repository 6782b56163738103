/*
 * Builds the cosmetic shop and runs its basket, which holds one item index per category. Opening
 * the shop fills the basket from the save; choosing an item changes the basket and the look of the
 * car, but not the save. The total price then decides the next step: a basket that costs nothing
 * is stored at once, while one with a price goes through the receipt. Buying and leaving both
 * dress the car from the save again, which removes previews that were not stored. Widgets are
 * found by path, so their names must match those in the handlers.
 */
#include "game/garage/ui/CosmeticShop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/core/EventManager.h"
#include "game/core/IndexHolder.h"
#include "game/data/CarRecords.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageScene.h"
#include "game/garage/NewItemsManager.h"
#include "game/garage/ui/GarageUi.h"

namespace game {

using engine::GameObject;
using engine::vec2;
using engine::vec4;
using namespace garage;
namespace ui = engine::ui;

void buildCosmeticShop(GameObject* canvas, GarageScreens* s) {
    auto* shop = &ui::makeStretched(canvas, "Cosmetic Shop")->gameObject();
    auto* cats = &ui::makeRect(shop, "Category List", {540, 0}, {180, 360})->gameObject();
    for (int k = 0; k < 4; ++k) {
        auto* b = button(cats, kCosmeticHeaders[k], kCosmeticHeaders[k], {0, 135.0f - k * 90}, {170, 80},
                         [s, k] { s->ShowCosmeticCategory(k); }, {0.1f, 0.18f, 0.3f, 0.95f});
        // a badge with the category's new items
        addNewItemIcon(&b->gameObject(), {78, 32});
        // Added before the badge, whose awake() looks for an IndexHolder on the same object.
        b->gameObject().addComponent<IndexHolder>()->index = k;
        auto* badge = b->gameObject().addComponent<NewItemsSetter>();
        badge->buttonType = NewItemsSetter::ButtonType::Category;
        badge->categories.assign(std::begin(kCosmetic), std::end(kCosmetic));
    }
    auto* products = &ui::makeRect(shop, "Product List", {180, -250}, {1100, 130})->gameObject();
    // The slots are made once and shared by the four categories; ShowCosmeticCategory() refills
    // them and hides the spare ones. Slot 0 sits at x = -450 and slot 3 at -450 + 3 * 150 = 0.
    // Items beyond kProducts get no button.
    for (int i = 0; i < kProducts; ++i) {
        auto* b = button(products, "Product " + std::to_string(i), "", {-450.0f + i * 150, 0}, {140, 120},
                         [s, i] { s->ChooseCosmetic(i); }, {0.2f, 0.2f, 0.25f, 1});
        if (auto* t = b->gameObject().transform().find("Text")) t->gameObject().setActive(false);
        ui::makeText(&b->gameObject(), "CostText", "", {0, -40}, {130, 30}, 22);
        auto* lock = &ui::makeImage(&b->gameObject(), "Lock", {0, 30}, {90, 34}, {0.75f, 0.15f, 0.1f, 1})
                          ->gameObject();
        ui::makeText(lock, "Text", "", {0, 0}, {90, 34}, 20);
        ui::makeImage(&b->gameObject(), "New Image", {50, 45}, {30, 20}, {1, 0.8f, 0.1f, 1});
        ui::makeImage(&b->gameObject(), "Toggle", {0, 58}, {130, 6}, {1, 1, 1, 1});
    }
    auto* cart =
        &ui::makeImage(shop, "Shopping Cart", {-450, -150}, {260, 60}, {0, 0, 0, 0.6f})->gameObject();
    ui::makeText(cart, "Price", "0", {0, 0}, {240, 50}, 30);
    button(shop, "BuyOrSave", "SAVE", {-450, -250}, {200, 80}, [s] { s->ProceedForCosmetics(); },
           {0.1f, 0.65f, 0.25f, 1});
    button(shop, "Back", "BACK", {520, 290}, {180, 70}, [s] { s->CloseCosmetics(); }, {0.4f, 0.4f, 0.45f, 1});
    shop->setActive(false);

    auto* popup = &ui::makeStretched(canvas, "Cosmetic PopUp")->gameObject();
    ui::makeImage(popup, "Shade", {0, 0}, {4000, 4000}, {0, 0, 0, 0.6f});
    auto* panel = &ui::makeImage(popup, "Panel", {0, 0}, {520, 360}, {0.12f, 0.14f, 0.2f, 1})->gameObject();
    ui::makeText(panel, "Header", "RECEIPT", {0, 140}, {480, 50}, 32);
    // These labels are fixed text, while the prices beside them are written in kCosmetic order, so
    // a change to that order must be made here too.
    ui::makeText(panel, "Labels", "COLOR\nWHEELS\nDECALS\nFRONT", {-100, 30}, {200, 160}, 26);
    auto* receipt = &ui::makeRect(panel, "Reciept", {100, 30}, {200, 160})->gameObject();
    ui::makeText(receipt, "ItemPrices", "", {0, 0}, {200, 160}, 26);
    auto* bottom = &ui::makeRect(panel, "Bottom", {0, -120}, {500, 90})->gameObject();
    auto* ok = button(bottom, "OK", "", {110, 0}, {220, 76}, [s] { s->PurchaseCosmetics(); },
                      {0.1f, 0.65f, 0.25f, 1});
    if (auto* t = ok->gameObject().transform().find("Text")) t->gameObject().setActive(false);
    ui::makeText(&ok->gameObject(), "TotalCoinsToUnlock", "00", {0, 0}, {200, 60}, 30);
    button(bottom, "Cancel", "CANCEL", {-110, 0}, {200, 76}, [] { show("Cosmetic PopUp", false); },
           {0.5f, 0.2f, 0.2f, 1});
    popup->setActive(false);
}

void GarageScreens::OpenCosmetics() {
    show("Car Screen", false);
    show("Car Info Panel", false);  // paint changes no performance: the bars make room
    show("Cosmetic Shop", true);
    const auto data = SaveManager::GetCarJsonData();
    // Starting from the saved choices means a category the player leaves alone keeps its item when
    // the whole basket is stored. The two calls below read the basket, so it must be filled first.
    for (int k = 0; k < 4; ++k) basket[k] = data.cars[currentCarIndex].selectedItemsDict.at(kCosmetic[k]);
    CalculateTotalTempPrice();
    ShowCosmeticCategory(0);
}

void GarageScreens::ShowCosmeticCategory(int k) {
    cosmeticCategory = k;
    const auto t = kCosmetic[k];
    const auto& items = shop->catalog().cars[currentCarIndex].catalogue(t);
    const auto data = SaveManager::GetCarJsonData();
    const auto& owned = data.cars[currentCarIndex].GetTuneTypeDict(t);
    for (int i = 0; i < kProducts; ++i) {
        const std::string b = "Cosmetic Shop/Product List/Product " + std::to_string(i);
        const bool exists = i < static_cast<int>(items.size());
        show(b, exists);
        if (!exists) continue;
        // A saved list shorter than the catalogue is allowed: the items past its end count as not
        // owned.
        const bool isOwned = i < static_cast<int>(owned.size()) && owned[i] == 1;
        // An owned item is not shown as locked, whatever the pilot's level.
        const bool levelLocked =
            !isOwned && Prerequirements::IsItemLockedAtCurrentPilotLevel(items[i].unlockAtLevel);
        setText(b + "/CostText", isOwned ? "" : std::to_string(items[i].price));
        show(b + "/Lock", levelLocked);
        setText(b + "/Lock/Text", levelLocked ? std::to_string(items[i].unlockAtLevel) : "");
        // From here on `items` is the manager and hides the catalogue list of the same name, so
        // price and level have to be read above this line.
        auto* items = NewItemsManager::Instance();
        show(b + "/New Image", !levelLocked && items && !items->isItemClickedBefore(currentCarIndex, t, i));
        show(b + "/Toggle", i == basket[k]);
        // Set afresh for each slot, because the buttons are shared: without it the paint colours
        // would remain after a switch to another category.
        vec4 tint{0.2f, 0.2f, 0.25f, 1};
        if (t == tuneTypeEnum::Color) tint = carSpec->carColors.list[i].carColor;
        if (auto* g = child(b)) g->getComponent<ui::Image>()->color = tint;
    }
}

void GarageScreens::ChooseCosmetic(int index) {
    const int k = cosmeticCategory;
    // Each category has one place, so a second choice replaces the first.
    basket[k] = index;
    // a touched item is no longer new
    if (auto* items = NewItemsManager::Instance()) {
        // The flag is cleared before the event goes out, because the badges answer the event by
        // counting the flags again.
        items->TuneItemClicked(currentCarIndex, kCosmetic[k], index);
        EventManager::TuneProductClickedForNewItemChange(kCosmetic[k]);
    }
    switch (kCosmetic[k]) {  // preview on the car without recording a choice
        case tuneTypeEnum::Color:
            carSpec->SetToSavedColor(index);
            break;
        case tuneTypeEnum::Wheel:
            carSpec->SetToSavedWheels(index);
            break;
        case tuneTypeEnum::Decal:
            carSpec->SetDeccal(index);
            break;
        default:
            carSpec->SetFrontDeccal(index);
            break;
    }
    // Redrawn after the basket and the flag have changed, so that the selection bar moves to this
    // item and its new mark disappears.
    ShowCosmeticCategory(k);
    CalculateTotalTempPrice();
}

// Prices the whole basket through the shop and updates the caption and the cart together. Call it
// after each change to the basket or to what is owned, or the button may offer the wrong action.
int GarageScreens::CalculateTotalTempPrice() {
    std::vector<std::pair<tuneTypeEnum, int>> items;
    for (int k = 0; k < 4; ++k) items.push_back({kCosmetic[k], basket[k]});
    const int total = shop->CosmeticsPrice(currentCarIndex, items);
    setText("Cosmetic Shop/BuyOrSave", total > 0 ? "BUY" : "SAVE");
    setText("Cosmetic Shop/Shopping Cart/Price", std::to_string(total));
    return total;
}

void GarageScreens::ProceedForCosmetics() {
    const int total = CalculateTotalTempPrice();
    if (total <= 0) {  // only owned items: save the choice and go back to the car
        // Storing must come before closing, since CloseCosmetics() dresses the car from the save
        // and would otherwise bring back the old items.
        PurchaseCosmetics();
        CloseCosmetics();
        return;
    }
    if (SaveManager::GetTotalCoin() < total) return;  // too few coins: nothing shown, charged or saved
    std::string lines;
    // Each category is priced as a basket of one item. The break goes before every line but the
    // first, so four prices have three breaks and stand level with the four labels.
    for (int k = 0; k < 4; ++k)
        lines +=
            (k ? "\n" : "") + coinFormat(shop->CosmeticsPrice(currentCarIndex, {{kCosmetic[k], basket[k]}}));
    setText("Cosmetic PopUp/Panel/Reciept/ItemPrices", lines);
    setText("Cosmetic PopUp/Panel/Bottom/OK/TotalCoinsToUnlock", coinFormat(total));
    show("Cosmetic PopUp", true);
}

void GarageScreens::PurchaseCosmetics() {
    std::vector<std::pair<tuneTypeEnum, int>> items;
    for (int k = 0; k < 4; ++k) items.push_back({kCosmetic[k], basket[k]});
    // All four choices go to the shop in one call, including the unchanged ones.
    const auto r = shop->BuyCosmetics(currentCarIndex, items);
    if (r != garage::Refusal::None)
        engine::Log::warning(std::string("items not bought: ") + garage::refusalName(r));
    show("Cosmetic PopUp", false);
    // Done whatever the shop answered: after a purchase the car shows the stored items, and after
    // a refusal the previews come off.
    carSpec->SetToSavedTuneItems(SaveManager::GetCarJsonData());
    setText("Top Menu/Top Left Panel/TotalCoin", coinFormat(SaveManager::GetTotalCoin()));
    ShowCosmeticCategory(cosmeticCategory);
    CalculateTotalTempPrice();
}

// Leaves the basket as it is, because OpenCosmetics() fills it again from the save.
void GarageScreens::CloseCosmetics() {
    show("Cosmetic PopUp", false);
    carSpec->SetToSavedTuneItems(SaveManager::GetCarJsonData());  // leaving puts the stored items back
    show("Cosmetic Shop", false);
    show("Car Info Panel", true);
    show("Car Screen", true);
    HandleCarAndScreen();
}

}  // namespace game
