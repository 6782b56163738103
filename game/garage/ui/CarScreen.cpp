/*
 * Builds the car screen's widgets and runs browsing, buying and choosing on them. The widgets are
 * created once with fixed names and the handlers find them again by path, so a renamed widget
 * needs the same change in those paths. Browsing goes through ShowCar(), which replaces the model
 * on the turntable, and HandleCarAndScreen() then redraws labels, buttons and bars from the shop
 * and the save. Buying takes two steps: Proceed() opens the receipt and BuyCar() asks the shop for
 * the purchase. carSpec belongs to the shown model and is replaced together with it.
 */
#include "game/garage/ui/CarScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/core/EventManager.h"
#include "game/core/IndexHolder.h"
#include "game/data/CarRecords.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageCars.h"
#include "game/garage/GarageManager.h"
#include "game/garage/GarageScene.h"
#include "game/garage/NewItemsManager.h"
#include "game/garage/Rotate.h"
#include "game/garage/ui/GarageUi.h"

namespace game {

using engine::GameObject;
using engine::vec2;
using engine::vec4;
using namespace garage;
namespace ui = engine::ui;

void buildCarScreen(GameObject* canvas, GarageScreens* s) {
    auto* top = &ui::makeRect(canvas, "Top Menu", {0, -40}, {1280, 80}, {0.5f, 1})->gameObject();
    auto* left = &ui::makeImage(top, "Top Left Panel", {-480, 0}, {280, 56}, {0, 0, 0, 0.55f})->gameObject();
    ui::makeText(left, "TotalCoin", "00", {0, 0}, {260, 50}, 30);
    ui::makeText(top, "Title", "GARAGE", {0, 0}, {400, 60}, 30);

    auto* screen = &ui::makeStretched(canvas, "Car Screen")->gameObject();
    ui::makeText(screen, "CarName", "", {0, 225}, {600, 60}, 40);
    button(screen, "Previous", "<", {-595, 0}, {70, 120}, [s] { s->selectPreviousCar(); });
    auto* next = button(screen, "Next", ">", {595, 0}, {70, 120}, [s] { s->selectNextCar(); });
    // new cars the player has not looked at yet wait behind the browse arrow
    ui::makeImage(&next->gameObject(), "New Car Image", {0, 75}, {60, 26}, {0.95f, 0.2f, 0.15f, 1})
        ->gameObject()
        .setActive(false);
    button(screen, "BuyOrPlay", "BUY", {0, -290}, {260, 80}, [s] { s->Proceed(); }, {0.1f, 0.65f, 0.25f, 1});
    button(screen, "Tune", "UPGRADE", {-240, -290}, {220, 80}, [s] { s->OpenPerformance(); });
    auto* modify = button(screen, "Modify", "PAINT", {-480, -290}, {220, 80}, [s] { s->OpenCosmetics(); });
    // The badge's awake() searches the button's children for its icon, so the icon is added before
    // the badge.
    addNewItemIcon(&modify->gameObject(), {102, 32});
    auto* badge = modify->gameObject().addComponent<NewItemsSetter>();
    badge->buttonType = NewItemsSetter::ButtonType::CategoryParent;
    badge->categories.assign(std::begin(kCosmetic), std::end(kCosmetic));
    button(screen, "Back", "DONE", {520, -290}, {180, 80}, [s] { s->BackToMainMenu(); },
           {0.4f, 0.4f, 0.45f, 1});
    ui::makeText(screen, "SelectedCar", "", {300, -290}, {300, 60}, 24);

    auto* locked =
        &ui::makeImage(screen, "Locked Panel", {0, 140}, {420, 100}, {0, 0, 0, 0.6f})->gameObject();
    auto* money = &ui::makeRect(locked, "Money", {0, 25}, {400, 50})->gameObject();
    ui::makeText(money, "CoinsToUnlock", "00", {0, 0}, {400, 50}, 34);
    auto* lock = &ui::makeImage(locked, "Lock", {0, -28}, {220, 44}, {0.75f, 0.15f, 0.1f, 1})->gameObject();
    ui::makeText(lock, "Text", "", {0, 0}, {220, 44}, 26);

    auto* info =
        &ui::makeImage(canvas, "Car Info Panel", {-390, 20}, {300, 330}, {0, 0, 0, 0.5f})->gameObject();
    auto* bars = &ui::makeRect(info, "Spec Bars", {0, 0}, {300, 320})->gameObject();
    const char* labels[] = {"TOP SPEED", "ACCELERATION", "BRAKES", "NITRO", "TIRES"};
    for (int i = 0; i < 5; ++i) {
        // Rows run from y = 120 for the first bar down to 120 - 4 * 60 = -120 for the fifth.
        // SetSpecBars() fills them by the same index, so the labels, kBars and kPerformance must
        // keep one common order.
        auto* bar = &ui::makeRect(bars, kBars[i], {0, 120.0f - i * 60}, {280, 54})->gameObject();
        ui::makeText(bar, "Header", labels[i], {-40, 14}, {200, 24}, 18, ui::Text::Anchor::MiddleLeft);
        ui::makeText(bar, "Current Value", "0", {110, 14}, {60, 24}, 18);
        auto* next = ui::makeSlider(bar, "Next", {0, -12}, {270, 16});  // the previewed tier, behind
        next->interactable = false;
        auto* main = ui::makeSlider(bar, "Main", {0, -12}, {270, 16});
        main->interactable = false;
        for (ui::Slider* sl : {next, main}) {
            sl->minValue = 0;
            sl->maxValue = 100;
        }
        if (auto* f = next->gameObject().transform().find("Fill Area/Fill"))
            if (auto* img = f->gameObject().getComponent<ui::Image>()) img->color = {0.2f, 0.9f, 0.3f, 1};
        // Main lies over Next, so its background is made transparent; otherwise it would cover the
        // green stretch by which a previewed tier exceeds the fitted one.
        if (auto* bg = main->gameObject().transform().find("Background"))
            if (auto* img = bg->gameObject().getComponent<ui::Image>()) img->color = {0, 0, 0, 0};
    }

    auto* popup = &ui::makeStretched(canvas, "PopUpBuy")->gameObject();
    ui::makeImage(popup, "Shade", {0, 0}, {4000, 4000}, {0, 0, 0, 0.6f});
    auto* panel = &ui::makeImage(popup, "Panel", {0, 0}, {520, 300}, {0.12f, 0.14f, 0.2f, 1})->gameObject();
    ui::makeText(panel, "Header", "BUY THIS CAR?", {0, 90}, {480, 50}, 32);
    auto* bottom = &ui::makeRect(panel, "Bottom", {0, -70}, {500, 90})->gameObject();
    auto* ok = button(bottom, "OK", "", {110, 0}, {220, 76}, [s] { s->BuyCar(); }, {0.1f, 0.65f, 0.25f, 1});
    ui::makeText(&ok->gameObject(), "TotalCoinsToUnlock", "00", {0, 0}, {200, 60}, 30);
    // The button's own caption is hidden because the price text takes its place.
    if (auto* t = ok->gameObject().transform().find("Text")) t->gameObject().setActive(false);
    // Hiding the receipt is enough to cancel, since opening it has charged and saved nothing.
    button(bottom, "Cancel", "CANCEL", {-110, 0}, {200, 76}, [] { show("PopUpBuy", false); },
           {0.5f, 0.2f, 0.2f, 1});
    popup->setActive(false);
}

void GarageScreens::ShowCar(int index) {
    // The first call finds no car to remove; later calls take the old model away before its
    // pointer is overwritten.
    if (car) {
        car->setActive(false);
        engine::destroy(car);
    }
    currentCarIndex = index;
    auto* tmpl = garage::buildCarTemplateWithSpecs(index, content::CarRole::Player);
    car = engine::instantiate(*tmpl, &turntable->transform());
    car->transform().setLocalPosition(engine::vec3(0, 0.12f, 0));
    car->transform().setLocalRotation(engine::quat(1, 0, 0, 0));
    // The car is only for display. Its controller is switched off, its body is made kinematic so
    // that gravity and forces do not move it, and its wheel colliders are disabled, which leaves
    // the turntable as the one thing that turns it.
    if (auto* vc = car->getComponent<engine::VehicleController>()) {
        vc->canControl = false;
        vc->setEnabled(false);
    }
    if (auto* rb = car->getComponent<engine::Rigidbody>()) rb->setKinematic(true);
    for (auto* w : car->getComponentsInChildren<engine::WheelCollider>()) w->setEnabled(false);
    carSpec = car->getComponent<CarSpecs>();
    // The badges look up item flags by this id, so it must be set before CarLoaded() makes them
    // recount.
    carSpec->id = index;
    // Comes before HandleCarAndScreen(), whose spec bars read the fitted tiers from carSpec.
    carSpec->SetToSavedTuneItems(SaveManager::GetCarJsonData());
    HandleCarAndScreen();
    EventManager::CarLoaded(car);
    DealWithNewUnseenCarIcon();
}

void GarageScreens::GoToCar(int index) {
    // An index outside the catalogue is ignored before any screen changes.
    if (index < 0 || index >= static_cast<int>(shop->catalog().cars.size())) return;
    show("Performance Shop", false);
    show("Cosmetic Shop", false);
    show("Car Info Panel", true);
    show("Car Screen", true);
    ShowCar(index);
}

void GarageScreens::DealWithNewUnseenCarIcon() {
    auto* items = NewItemsManager::Instance();
    // Showing a car is what counts as looking at it. The flag is cleared before the marker is
    // decided, so the marker goes out as soon as the last new car is on the turntable.
    if (items) items->UnseenCarViewed(currentCarIndex);
    show("Car Screen/Next/New Car Image", items && items->NewUnseenCarCount() > 0);
}

void GarageScreens::selectNextCar() {
    const int n = static_cast<int>(shop->catalog().cars.size());
    // Wraps round at the end: with 5 cars, index 4 leads to 5 % 5 = 0.
    ShowCar((currentCarIndex + 1) % n);
}
void GarageScreens::selectPreviousCar() {
    const int n = static_cast<int>(shop->catalog().cars.size());
    // Adding n keeps the left side from going negative, where % would give -1: with 5 cars, index
    // 0 leads to (0 + 5 - 1) % 5 = 4.
    ShowCar((currentCarIndex + n - 1) % n);
}

void GarageScreens::HandleCarAndScreen() {
    const auto& shipped = shop->catalog().cars[currentCarIndex];
    setText("Car Screen/CarName", shipped.name);
    setText("Car Screen/Locked Panel/Money/CoinsToUnlock", coinFormat(shipped.coinsToUnlock));
    // Three cases follow from these two values. An owned car shows the upgrade and paint buttons;
    // an unowned car within the pilot's level shows its price and the buy button; an unowned car
    // above that level shows its price and the required level, with no buy button.
    const bool locked = !shop->isCarOwned(currentCarIndex);
    const bool levelLocked = locked && shop->IsCarLockedAtCurrentPilotLevel(currentCarIndex);
    show("Car Screen/Locked Panel", locked);
    show("Car Screen/Locked Panel/Lock", levelLocked);
    setText("Car Screen/Locked Panel/Lock/Text", levelLocked ? std::to_string(shipped.unlockAtLevel) : "");
    show("Car Screen/Tune", !locked);
    show("Car Screen/Modify", !locked);
    show("Car Screen/BuyOrPlay", locked && !levelLocked);
    setText("Car Screen/SelectedCar",
            "RACING: " + shop->catalog().cars[GarageManager::selectedCarIndex].name);
    setText("Top Menu/Top Left Panel/TotalCoin", coinFormat(SaveManager::GetTotalCoin()));
    SetSpecBars();
}

// Checks only the coins. That the car is unowned and within the pilot's level follows from
// HandleCarAndScreen(), which shows the button in that case alone.
void GarageScreens::Proceed() {
    const int price = shop->catalog().cars[currentCarIndex].coinsToUnlock;
    if (SaveManager::GetTotalCoin() < price) return;  // too few coins: nothing shown, charged or saved
    setText("PopUpBuy/Panel/Bottom/OK/TotalCoinsToUnlock", coinFormat(price));
    show("PopUpBuy", true);
}

void GarageScreens::BuyCar() {
    // The shop decides the purchase. A refusal is logged, and because the redraw below reads
    // ownership and coins afresh, the screen matches the real state either way.
    const auto r = shop->BuyCar(currentCarIndex);
    if (r != garage::Refusal::None)
        engine::Log::warning(std::string("car not bought: ") + garage::refusalName(r));
    show("PopUpBuy", false);
    HandleCarAndScreen();
}

void GarageScreens::BackToMainMenu() {
    // When the shop refuses the choice, the car already chosen for racing returns to the
    // turntable.
    if (shop->SelectCar(currentCarIndex) != garage::Refusal::None) ShowCar(GarageManager::selectedCarIndex);
    HandleCarAndScreen();
}

// previewType is a position in kPerformance, not an enum value. The default -1 matches no row, so
// each Next bar equals its Main bar and stays hidden behind it.
void GarageScreens::SetSpecBars(int previewType, int tier) {
    if (!carSpec) return;
    for (int k = 0; k < 5; ++k) {
        const auto t = kPerformance[k];
        const float base = carSpec->GetPerformanceBaseValue(t);
        // A category without tiers uses tier 0, as there is no fitted item to look up.
        const int fitted = carSpec->catalogue(t).list.empty() ? 0 : [&] {
            switch (t) {
                case tuneTypeEnum::Engine:
                    return carSpec->carSelectedEngine;
                case tuneTypeEnum::Transmision:
                    return carSpec->carSelectedTransmision;
                case tuneTypeEnum::Brake:
                    return carSpec->carSelectedBrake;
                case tuneTypeEnum::Nitro:
                    return carSpec->carSelectedNitro;
                default:
                    return carSpec->carSelectedTirePerformance;
            }
        }();
        // A bar shows the car's base value plus the value of one tier, scaled by the row's own
        // range. Both bars start from the same base, so the difference between them is the tier's
        // effect alone.
        const int shownNow = zeroToHundred(k, base + carSpec->GetPerformanceTierValue(t, fitted));
        const int shownNext =
            k == previewType ? zeroToHundred(k, base + carSpec->GetPerformanceTierValue(t, tier)) : shownNow;
        const std::string bar = std::string("Car Info Panel/Spec Bars/") + kBars[k];
        setText(bar + "/Current Value", std::to_string(shownNow));
        if (auto* g = child(bar + "/Main")) g->getComponent<ui::Slider>()->setValueWithoutNotify(shownNow);
        if (auto* g = child(bar + "/Next")) g->getComponent<ui::Slider>()->setValueWithoutNotify(shownNext);
    }
}

}  // namespace game
