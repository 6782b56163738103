#include "game/garage/GarageScene.h"

#include <fmt/format.h>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UiFactory.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/WheelCollider.h"
#include "game/content/ProceduralMesh.h"
#include "game/data/CarRecords.h"
#include "game/data/GameProgress.h"
#include "game/data/PlayerDataObjects.h"
#include "game/data/SaveManager.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GarageCars.h"
#include "game/garage/GarageManager.h"
#include "game/garage/Rotate.h"
#include "game/progression/CoinManager.h"

namespace game {

using engine::GameObject;
using engine::vec2;
using engine::vec4;
namespace ui = engine::ui;

namespace {

// The performance shop's category order, the order of its buttons and of the spec bars.
const tuneTypeEnum kPerformance[] = {tuneTypeEnum::Engine, tuneTypeEnum::Transmision, tuneTypeEnum::Brake,
                                     tuneTypeEnum::Nitro, tuneTypeEnum::Control};
const char* kHeaders[] = {"ENGINE", "TRANSMISSION", "BRAKES", "NITRO", "TIRES"};
const char* kBars[] = {"Top Speed Main Slider", "Acceleration Slider", "Brake Slider", "Nitro Slider",
                       "Tires Slider"};
// The bars' scales in each category's own units (top speed km/h, torque, ABS, nitro, friction).
const float kBarMin[] = {100, 100, 0, 0, 0.5f};
const float kBarMax[] = {300, 600, 1, 120, 1.6f};

std::string coinFormat(int v) {
    // "{0:0,0}": at least two digits, thousands grouped
    std::string digits = fmt::format("{:02d}", std::abs(v));
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return v < 0 ? "-" + out : out;
}

int zeroToHundred(int bar, float value) {
    return static_cast<int>(std::ceil((value - kBarMin[bar]) * 100.0f / (kBarMax[bar] - kBarMin[bar])));
}

// Child paths under the canvas, hidden panels included.
GameObject* child(const std::string& path) {
    auto* canvas = GameObject::find("MenuCanvas");
    auto* t = canvas ? canvas->transform().find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
}
void setText(const std::string& path, const std::string& text) {
    if (auto* g = child(path))
        if (auto* t = g->getComponentInChildren<ui::Text>(true)) t->text = text;
}
void show(const std::string& path, bool on) {
    if (auto* g = child(path)) g->setActive(on);
}
ui::Button* button(GameObject* parent, const std::string& name, const std::string& label, vec2 pos, vec2 size,
                   std::function<void()> fn, vec4 colour = {0.15f, 0.4f, 0.8f, 1}) {
    auto* b = ui::makeButton(parent, name, label, pos, size, colour);
    b->onClick.addListener(std::move(fn));
    return b;
}

void buildCarScreen(GameObject* canvas, GarageScreens* s) {
    auto* top = &ui::makeRect(canvas, "Top Menu", {0, -40}, {1280, 80}, {0.5f, 1})->gameObject();
    auto* left = &ui::makeImage(top, "Top Left Panel", {-480, 0}, {280, 56}, {0, 0, 0, 0.55f})->gameObject();
    ui::makeText(left, "TotalCoin", "00", {0, 0}, {260, 50}, 30);
    ui::makeText(top, "Title", "GARAGE", {0, 0}, {400, 60}, 30);

    auto* screen = &ui::makeStretched(canvas, "Car Screen")->gameObject();
    ui::makeText(screen, "CarName", "", {0, 215}, {600, 60}, 40);
    button(screen, "Previous", "<", {-595, 0}, {70, 120}, [s] { s->selectPreviousCar(); });
    button(screen, "Next", ">", {595, 0}, {70, 120}, [s] { s->selectNextCar(); });
    button(screen, "BuyOrPlay", "BUY", {0, -290}, {260, 80}, [s] { s->Proceed(); }, {0.1f, 0.65f, 0.25f, 1});
    button(screen, "Tune", "UPGRADE", {-300, -290}, {260, 80}, [s] { s->OpenPerformance(); });
    button(screen, "Modify", "PAINT", {-300, -200}, {260, 70}, [s] { s->OpenCosmetics(); });
    button(screen, "Back", "DONE", {520, -290}, {180, 80}, [s] { s->BackToMainMenu(); },
           {0.4f, 0.4f, 0.45f, 1});
    ui::makeText(screen, "SelectedCar", "", {300, -290}, {300, 60}, 24);

    auto* locked =
        &ui::makeImage(screen, "Locked Panel", {0, 170}, {420, 110}, {0, 0, 0, 0.6f})->gameObject();
    auto* money = &ui::makeRect(locked, "Money", {0, 25}, {400, 50})->gameObject();
    ui::makeText(money, "CoinsToUnlock", "00", {0, 0}, {400, 50}, 34);
    auto* lock = &ui::makeImage(locked, "Lock", {0, -28}, {220, 44}, {0.75f, 0.15f, 0.1f, 1})->gameObject();
    ui::makeText(lock, "Text", "", {0, 0}, {220, 44}, 26);

    auto* info =
        &ui::makeImage(canvas, "Car Info Panel", {-390, 60}, {300, 330}, {0, 0, 0, 0.5f})->gameObject();
    auto* bars = &ui::makeRect(info, "Spec Bars", {0, 0}, {300, 320})->gameObject();
    const char* labels[] = {"TOP SPEED", "ACCELERATION", "BRAKES", "NITRO", "TIRES"};
    for (int i = 0; i < 5; ++i) {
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
    if (auto* t = ok->gameObject().transform().find("Text")) t->gameObject().setActive(false);
    button(bottom, "Cancel", "CANCEL", {-110, 0}, {200, 76}, [] { show("PopUpBuy", false); },
           {0.5f, 0.2f, 0.2f, 1});
    popup->setActive(false);
}

void buildPerformanceShop(GameObject* canvas, GarageScreens* s) {
    auto* shop = &ui::makeStretched(canvas, "Performance Shop")->gameObject();
    auto* list = &ui::makeRect(shop, "Category Button List", {120, -250}, {1000, 150})->gameObject();
    for (int k = 0; k < 5; ++k) {
        auto* b = button(list, kHeaders[k], "", {-400.0f + k * 200, 0}, {190, 140},
                         [s, k] { s->PerformanceButtonHandler(k); }, {0.1f, 0.18f, 0.3f, 0.95f});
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
    ui::makeText(&ok->gameObject(), "TotalCoinsToUnlock", "00", {0, 0}, {200, 60}, 30);
    button(bottom, "Cancel", "CANCEL", {-110, 0}, {200, 76}, [s] { s->CancelPurchase(); },
           {0.5f, 0.2f, 0.2f, 1});
    popup->setActive(false);
}

const tuneTypeEnum kCosmetic[] = {tuneTypeEnum::Color, tuneTypeEnum::Wheel, tuneTypeEnum::Decal,
                                  tuneTypeEnum::FrontDecal};
const char* kCosmeticHeaders[] = {"COLOR", "WHEELS", "DECALS", "FRONT"};
constexpr int kProducts = 6;

void buildCosmeticShop(GameObject* canvas, GarageScreens* s) {
    auto* shop = &ui::makeStretched(canvas, "Cosmetic Shop")->gameObject();
    auto* cats = &ui::makeRect(shop, "Category List", {540, 60}, {180, 360})->gameObject();
    for (int k = 0; k < 4; ++k)
        button(cats, kCosmeticHeaders[k], kCosmeticHeaders[k], {0, 135.0f - k * 90}, {170, 80},
               [s, k] { s->ShowCosmeticCategory(k); }, {0.1f, 0.18f, 0.3f, 0.95f});
    auto* products = &ui::makeRect(shop, "Product List", {60, -250}, {1100, 130})->gameObject();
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

void buildGarage(engine::Scene&) {
    const std::string content = engine::Application::contentPath();
    if (!GameObject::find("GoogleSaveManager")) {
        auto* progress = PlayerDataObjects::create(content);
        progress->LoadFromDisk();
    }
    if (!GameObject::find("GameManager")) {
        auto* gm = GameObject::create("GameManager");
        gm->tag = "GameManager";
        gm->addComponent<CoinManager>();
        gm->addComponent<GarageManager>();
        engine::dontDestroyOnLoad(gm);
    }
    auto& env = engine::RenderSettings::state();
    env.skyColor = vec4(0.16f, 0.18f, 0.24f, 1);
    env.ambientLight = vec4(0.5f, 0.52f, 0.58f, 1);
    env.fog = false;
    auto* sun = GameObject::create("Sun");
    sun->transform().setRotation(engine::math::euler(50, 140, 0));
    auto* light = sun->addComponent<engine::Light>();
    light->type = engine::Light::Type::Directional;
    light->shadows = engine::Light::Shadows::Soft;

    auto* floor = GameObject::create("Floor");
    auto* fr = floor->addComponent<engine::MeshRenderer>();
    fr->mesh = content::procedural::box("Garage_floor", engine::vec3(30, 0.1f, 30));
    fr->materials = {std::make_shared<engine::Material>("Garage_floor")};
    fr->materials[0]->color = vec4(0.28f, 0.29f, 0.32f, 1);
    floor->transform().setPosition(engine::vec3(0, -0.05f, 0));
    auto* table = GameObject::create("Turntable");
    auto* tr = table->addComponent<engine::MeshRenderer>();
    tr->mesh = content::procedural::box("Garage_turntable", engine::vec3(5.6f, 0.12f, 5.6f));
    tr->materials = {std::make_shared<engine::Material>("Garage_turntable")};
    tr->materials[0]->color = vec4(0.55f, 0.57f, 0.6f, 1);
    auto* rotate = table->addComponent<Rotate>();

    auto* camGo = GameObject::create("MainCamera");
    camGo->tag = "MainCamera";
    auto* cam = camGo->addComponent<engine::Camera>();
    cam->fieldOfView = 40;
    camGo->transform().setPosition(engine::vec3(1.2f, 2.6f, 9.5f));
    camGo->transform().lookAt(engine::vec3(-0.9f, 0.5f, 0));

    auto* canvas = ui::makeCanvas("MenuCanvas");
    auto* drag = ui::makeImage(canvas, "Turntable Drag Area", {0, 0}, {4000, 4000}, {0, 0, 0, 0});
    drag->gameObject().addComponent<TurntableDragArea>()->turntable = rotate;
    auto* screens = canvas->addComponent<GarageScreens>();
    screens->turntable = rotate;
    screens->shop = std::make_unique<garage::GaragePurchases>(garage::GaragePurchases::shipped());
    buildCarScreen(canvas, screens);
    buildPerformanceShop(canvas, screens);
    buildCosmeticShop(canvas, screens);
}

}  // namespace

void GarageScreens::start() {
    int last = SaveManager::GetLastPlayedCar();
    if (last < 0 || last >= static_cast<int>(shop->catalog().cars.size())) last = 0;
    GarageManager::setCarIndex(last);
    ShowCar(last);
    if (auto* c = CoinManager::Instance()) {
        c->totalCoinText = child("Top Menu/Top Left Panel/TotalCoin")->getComponent<ui::Text>();
        c->oldCoin = SaveManager::GetTotalCoin();
    }
    setText("Top Menu/Top Left Panel/TotalCoin", coinFormat(SaveManager::GetTotalCoin()));
}

void GarageScreens::ShowCar(int index) {
    if (car) {
        car->setActive(false);
        engine::destroy(car);
    }
    currentCarIndex = index;
    auto* tmpl = garage::buildCarTemplateWithSpecs(index, content::CarRole::Player);
    car = engine::instantiate(*tmpl, &turntable->transform());
    car->transform().setLocalPosition(engine::vec3(0, 0.12f, 0));
    car->transform().setLocalRotation(engine::quat(1, 0, 0, 0));
    if (auto* vc = car->getComponent<engine::VehicleController>()) {
        vc->canControl = false;
        vc->setEnabled(false);
    }
    if (auto* rb = car->getComponent<engine::Rigidbody>()) rb->setKinematic(true);
    for (auto* w : car->getComponentsInChildren<engine::WheelCollider>()) w->setEnabled(false);
    carSpec = car->getComponent<CarSpecs>();
    carSpec->id = index;
    carSpec->SetToSavedTuneItems(SaveManager::GetCarJsonData());
    HandleCarAndScreen();
}

void GarageScreens::selectNextCar() {
    const int n = static_cast<int>(shop->catalog().cars.size());
    ShowCar((currentCarIndex + 1) % n);
}
void GarageScreens::selectPreviousCar() {
    const int n = static_cast<int>(shop->catalog().cars.size());
    ShowCar((currentCarIndex + n - 1) % n);
}

void GarageScreens::HandleCarAndScreen() {
    const auto& shipped = shop->catalog().cars[currentCarIndex];
    setText("Car Screen/CarName", shipped.name);
    setText("Car Screen/Locked Panel/Money/CoinsToUnlock", coinFormat(shipped.coinsToUnlock));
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

void GarageScreens::Proceed() {
    const int price = shop->catalog().cars[currentCarIndex].coinsToUnlock;
    if (SaveManager::GetTotalCoin() < price) return;  // too few coins: nothing shown, charged or saved
    setText("PopUpBuy/Panel/Bottom/OK/TotalCoinsToUnlock", coinFormat(price));
    show("PopUpBuy", true);
}

void GarageScreens::BuyCar() {
    const auto r = shop->BuyCar(currentCarIndex);
    if (r != garage::Refusal::None)
        engine::Log::warning(std::string("car not bought: ") + garage::refusalName(r));
    show("PopUpBuy", false);
    HandleCarAndScreen();
}

void GarageScreens::BackToMainMenu() {
    if (shop->SelectCar(currentCarIndex) != garage::Refusal::None) ShowCar(GarageManager::selectedCarIndex);
    HandleCarAndScreen();
}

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
        setText(base + "/Tier Panel/Tier No", std::to_string(sel + 1));
        const bool maxed = sel + 1 >= static_cast<int>(items.size());
        setText(base + "/Bottom Panel/PriceText", maxed ? "MAXED OUT" : std::to_string(items[sel + 1].price));
        if (auto* g = child(base)) g->getComponent<ui::Button>()->interactable = !maxed;
    }
    SetSpecBars();
}

void GarageScreens::PerformanceButtonHandler(int typeIndex) {
    const auto t = kPerformance[typeIndex];
    const auto data = SaveManager::GetCarJsonData();
    const int sel = data.cars[currentCarIndex].selectedItemsDict.at(t);
    const auto& items = shop->catalog().cars[currentCarIndex].catalogue(t);
    if (sel + 1 >= static_cast<int>(items.size())) return;
    const int price = items[sel + 1].price;
    SetSpecBars(typeIndex, sel + 1);            // the bar previews the tier before it is bought
    if (SaveManager::GetTotalCoin() < price) {  // too few coins: the pending choice is dropped
        CancelPurchase();
        return;
    }
    pendingTuneIndex = typeIndex;
    const float base = carSpec->GetPerformanceBaseValue(t);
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

void GarageScreens::PurchaseTier() {
    if (pendingTuneIndex >= 0) {
        const auto r = shop->BuyNextTier(currentCarIndex, kPerformance[pendingTuneIndex]);
        if (r != garage::Refusal::None)
            engine::Log::warning(std::string("tier not bought: ") + garage::refusalName(r));
    }
    pendingTuneIndex = -1;
    show("Performance PopUp", false);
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

void GarageScreens::ClosePerformance() {
    CancelPurchase();
    show("Performance Shop", false);
    show("Car Screen", true);
    HandleCarAndScreen();
}

void GarageScreens::SetSpecBars(int previewType, int tier) {
    if (!carSpec) return;
    for (int k = 0; k < 5; ++k) {
        const auto t = kPerformance[k];
        const float base = carSpec->GetPerformanceBaseValue(t);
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
        const int shownNow = zeroToHundred(k, base + carSpec->GetPerformanceTierValue(t, fitted));
        const int shownNext =
            k == previewType ? zeroToHundred(k, base + carSpec->GetPerformanceTierValue(t, tier)) : shownNow;
        const std::string bar = std::string("Car Info Panel/Spec Bars/") + kBars[k];
        setText(bar + "/Current Value", std::to_string(shownNow));
        if (auto* g = child(bar + "/Main")) g->getComponent<ui::Slider>()->setValueWithoutNotify(shownNow);
        if (auto* g = child(bar + "/Next")) g->getComponent<ui::Slider>()->setValueWithoutNotify(shownNext);
    }
}

void GarageScreens::OpenCosmetics() {
    show("Car Screen", false);
    show("Cosmetic Shop", true);
    const auto data = SaveManager::GetCarJsonData();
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
        const bool isOwned = i < static_cast<int>(owned.size()) && owned[i] == 1;
        const bool levelLocked =
            !isOwned && Prerequirements::IsItemLockedAtCurrentPilotLevel(items[i].unlockAtLevel);
        setText(b + "/CostText", isOwned ? "" : std::to_string(items[i].price));
        show(b + "/Lock", levelLocked);
        setText(b + "/Lock/Text", levelLocked ? std::to_string(items[i].unlockAtLevel) : "");
        show(b + "/New Image", false);
        show(b + "/Toggle", i == basket[k]);
        vec4 tint{0.2f, 0.2f, 0.25f, 1};
        if (t == tuneTypeEnum::Color) tint = carSpec->carColors.list[i].carColor;
        if (auto* g = child(b)) g->getComponent<ui::Image>()->color = tint;
    }
}

void GarageScreens::ChooseCosmetic(int index) {
    const int k = cosmeticCategory;
    basket[k] = index;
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
    ShowCosmeticCategory(k);
    CalculateTotalTempPrice();
}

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
        PurchaseCosmetics();
        CloseCosmetics();
        return;
    }
    if (SaveManager::GetTotalCoin() < total) return;  // too few coins: nothing shown, charged or saved
    std::string lines;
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
    const auto r = shop->BuyCosmetics(currentCarIndex, items);
    if (r != garage::Refusal::None)
        engine::Log::warning(std::string("items not bought: ") + garage::refusalName(r));
    show("Cosmetic PopUp", false);
    carSpec->SetToSavedTuneItems(SaveManager::GetCarJsonData());
    setText("Top Menu/Top Left Panel/TotalCoin", coinFormat(SaveManager::GetTotalCoin()));
    ShowCosmeticCategory(cosmeticCategory);
    CalculateTotalTempPrice();
}

void GarageScreens::CloseCosmetics() {
    show("Cosmetic PopUp", false);
    carSpec->SetToSavedTuneItems(SaveManager::GetCarJsonData());  // leaving puts the stored items back
    show("Cosmetic Shop", false);
    show("Car Screen", true);
    HandleCarAndScreen();
}

namespace garage {
void registerGarageScene() {
    if (!engine::SceneManager::hasScene(CarSpecs::kGarageScene))
        engine::SceneManager::registerScene(CarSpecs::kGarageScene, buildGarage);
}
}  // namespace garage

}  // namespace game
