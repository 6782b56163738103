#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/garage/GaragePurchases.h"

namespace engine::ui {
class Text;
class Slider;
}  // namespace engine::ui

namespace game {
class CarSpecs;
class Rotate;

// The garage screens' controller on "MenuCanvas": browses the cars on the turntable, buys and
// chooses cars, runs the performance shop with its receipt and the spec bars, and the cosmetic
// shop. Each screen's widgets and handlers live in game/garage/ui/<Screen>.cpp.
class GarageScreens : public engine::Component {
  public:
    std::unique_ptr<garage::GaragePurchases> shop;
    Rotate* turntable = nullptr;
    int currentCarIndex = 0;
    engine::GameObject* car = nullptr;
    CarSpecs* carSpec = nullptr;
    int pendingTuneIndex = -1;  // the category whose next tier the receipt offers

    void start() override;
    // The cars of a level just reached become new, with the unlock notice.
    void AnnounceNewCars();
    void ShowCar(int index);
    // The notice's "GO TO CAR": the car screen with that car.
    void GoToCar(int index);
    // Tells the new-item manager the shown car has been seen; the new-car marker while any is left.
    void DealWithNewUnseenCarIcon();
    void selectNextCar();
    void selectPreviousCar();
    void Proceed();         // the buy button: opens the car receipt when the player can pay
    void BuyCar();          // the car receipt's OK
    void BackToMainMenu();  // chooses the shown car when it is owned
    void OpenPerformance();
    void PerformanceButtonHandler(int typeIndex);
    void PurchaseTier();  // the tier receipt's OK
    void CancelPurchase();
    void ClosePerformance();
    void HandleCarAndScreen();
    // The cosmetic shop: a basket of one chosen item per category, previewed on the car.
    int cosmeticCategory = 0;
    int basket[4] = {0, 0, 0, 0};
    void OpenCosmetics();
    void ShowCosmeticCategory(int k);
    void ChooseCosmetic(int index);
    int CalculateTotalTempPrice();
    void ProceedForCosmetics();
    void PurchaseCosmetics();
    void CloseCosmetics();
    // The spec bars show the fitted values; with a category given, its bar previews `tier`.
    void SetSpecBars(int previewType = -1, int tier = 0);
};

namespace garage {
// Registers the "Garage" scene (profile objects, turntable, display car, screens).
void registerGarageScene();
}  // namespace garage

}  // namespace game
