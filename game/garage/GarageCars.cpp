/*
 * Builds car templates that carry their catalogue data, and times cars from 0 to 100 by really
 * driving them in a bare physics scene. measureAllZeroToHundred walks the cars and their tiers and
 * calls measureZeroToHundred for each, and formatZeroToHundredTable turns the rows into text. Each
 * measurement resets the engine before and after itself, so runs don't influence each other, but a
 * scene that is live when one starts does not survive it.
 */
#include "game/garage/GarageCars.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/vehicle/PlayerCarInput.h"
#include "engine/vehicle/VehicleController.h"
#include "game/core/DesignData.h"
#include "game/data/CarCatalog.h"
#include "game/garage/CarSpecs.h"

namespace game::garage {

// The same index picks the design and the catalogue entry, so both lists must keep the same car
// order. The catalogue bound is checked before the template is built, so that failure leaves no
// half-made car behind.
engine::GameObject* buildCarTemplateWithSpecs(int index, content::CarRole role) {
    const auto design = content::CarDesign::load(index);
    const CarCatalog catalog = CarCatalog::load(engine::Application::contentPath());
    if (index >= static_cast<int>(catalog.cars.size()))
        throw ContentError("content/garage/cars.json: no car " + std::to_string(index));
    auto* t = content::buildCarTemplate(design, role);
    auto* specs = t->addComponent<CarSpecs>();
    specs->configure(catalog.cars[index], design);
    specs->id = index;
    return t;
}

float measureZeroToHundred(int carIndex, int engineTier, int transmissionTier) {
    engine::Engine::reset();
    engine::VehicleController* car = nullptr;
    CarSpecs* specs = nullptr;
    // The builder writes car and specs through references to this function's locals. It must
    // therefore run while the function is active, and the lines after loadScene count on it having
    // run already.
    engine::SceneManager::registerScene("ZeroToHundred", [&](engine::Scene&) {
        engine::Physics::install();
        auto* g = engine::GameObject::create("Ground");
        auto m = std::make_shared<engine::Mesh>();
        // The ground reaches from -3000 to 3000 on z and the car starts at -2000, which leaves
        // 5000 units to the far edge for a 30 s run.
        m->positions = {{-3000, 0, -3000}, {3000, 0, -3000}, {3000, 0, 3000}, {-3000, 0, 3000}};
        m->subMeshes.push_back({{0, 2, 1, 0, 3, 2}});
        g->addComponent<engine::MeshCollider>()->sharedMesh = m;
        auto* tmpl = buildCarTemplateWithSpecs(carIndex, content::CarRole::Player);
        auto* c = engine::instantiate(*tmpl, engine::vec3(0, 0.05f, -2000), engine::quat(1, 0, 0, 0));
        car = c->getComponent<engine::VehicleController>();
        specs = c->getComponent<CarSpecs>();
    });
    engine::SceneManager::loadScene("ZeroToHundred");
    // Tiers are fitted on the instance, after the scene is loaded, so the template keeps its own
    // selection.
    specs->SetToSavedEngine(engineTier);
    specs->SetToSavedTransmision(transmissionTier);
    engine::DrivingInput in;
    // The source holds a reference to in, so the throttle set further down reaches the car without
    // installing a new source. For the same reason it must be cleared before this function
    // returns.
    engine::PlayerCarInput::source() = [&in](const engine::VehicleController&) { return in; };
    const float dt = 0.02f;
    for (int i = 0; i < 25; ++i) engine::Engine::step(dt);  // settle on the springs, at rest
    in.throttle = 1.0f;
    float t = 0;
    // Stays negative when the loop runs out of time, which the table prints as a dash.
    float result = -1;
    float before = car->displayedSpeed();
    while (t < 30.0f) {
        engine::Engine::step(dt);
        t += dt;
        const float now = car->displayedSpeed();
        if (now >= 100.0f) {
            // the crossing within the last step, so close tiers are not rounded to one step
            result = t - dt * (now - 100.0f) / std::max(now - before, 1e-6f);
            break;
        }
        before = now;
    }
    engine::PlayerCarInput::source() = nullptr;
    engine::Engine::reset();
    return result;
}

std::vector<ZeroToHundredRow> measureAllZeroToHundred() {
    std::vector<ZeroToHundredRow> rows;
    const CarCatalog catalog = CarCatalog::load(engine::Application::contentPath());
    const auto names = content::CarDesign::shippedCars();
    // Bounded by the shorter list, since i indexes both the names and the catalogue.
    for (int i = 0; i < static_cast<int>(names.size()) && i < static_cast<int>(catalog.cars.size()); ++i) {
        ZeroToHundredRow row;
        row.car = names[i];
        row.coinsToUnlock = catalog.cars[i].coinsToUnlock;
        const int engines = static_cast<int>(catalog.cars[i].catalogue(tuneTypeEnum::Engine).size());
        const int gears = static_cast<int>(catalog.cars[i].catalogue(tuneTypeEnum::Transmision).size());
        // Each tier costs a full simulated run. The first entry of both lists is the same setup,
        // engine 0 with transmission 0.
        for (int e = 0; e < engines; ++e) row.engineTiers.push_back(measureZeroToHundred(i, e, 0));
        for (int g = 0; g < gears; ++g) row.transmissionTiers.push_back(measureZeroToHundred(i, 0, g));
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string formatZeroToHundredTable(const std::vector<ZeroToHundredRow>& rows) {
    auto cells = [](const std::vector<float>& v) {
        std::string s;
        for (float x : v) s += x < 0 ? fmt::format(" {:>6}", "-") : fmt::format(" {:>6.2f}", x);
        return s;
    };
    std::string out = "0-100 km/h in seconds, measured flat out from rest (tier 1 = as bought)\n";
    out += fmt::format("{:<10} {:>8}  {:<44} {}\n", "car", "price", "engine tiers 1..n",
                       "transmission tiers 1..n");
    for (const auto& r : rows)
        out += fmt::format("{:<10} {:>8}  {:<44} {}\n", r.car, r.coinsToUnlock, cells(r.engineTiers),
                           cells(r.transmissionTiers));
    return out;
}

}  // namespace game::garage
