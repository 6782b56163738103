// Time of a full profile save plus flush, and of a load, for a large profile: 13 tracks with 9
// game types each and 10 cars. Goal: under 2 ms for the save plus flush.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/data/CarCatalog.h"
#include "game/data/CarJsonManager.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldJsonManager.h"

using namespace game;
using Clock = std::chrono::steady_clock;

namespace {

// Enlarges the shipped content into a big synthetic catalogue, starts the game's save components
// on it and fills in a played profile. main() then times repeated saves, and afterwards repeated
// fresh starts that load what the last save left on disk. Both series go through stats(). All of
// it works in a temporary directory, which has to be set as the data path before each start.
std::vector<ShippedCar> tenCars() {
    auto shipped = CarCatalog::load(GATERUSH_CONTENT_DIR).cars;
    std::vector<ShippedCar> cars;
    for (int i = 0; i < 10; ++i) {
        // Wraps around when fewer than ten cars ship, so the catalogue must not be empty.
        ShippedCar c = shipped[static_cast<std::size_t>(i) % shipped.size()];
        // The index keeps names distinct when a car is reused: with four shipped cars, the first
        // returns as number 4 and gets _0 and _4.
        c.name.append("_").append(std::to_string(i));
        cars.push_back(c);
    }
    return cars;
}

// Spreads 13 copies of the first shipped track over worlds of up to three: four full worlds make
// 12 and a fifth holds the last. The reference t stays valid because only the copy of the world is
// cleared.
std::vector<World> thirteenTracks() {
    auto base = WorldContainer::LoadDesign(GATERUSH_CONTENT_DIR);
    const Track& t = base[0].trackContainer[0];
    std::vector<World> worlds;
    for (int w = 0, made = 0; made < 13; ++w) {
        World world = base[0];
        world.worldName = "World " + std::to_string(w);
        world.trackContainer.clear();
        for (int j = 0; j < 3 && made < 13; ++j, ++made) world.trackContainer.push_back(t);
        worlds.push_back(world);
    }
    return worlds;
}

// Builds the scene around the given catalogues and returns the GameProgress instance. The builder
// holds references to both vectors, so the caller keeps them alive. After Engine::reset() the game
// must be started again and the new pointer used.
GameProgress* startGame(const std::vector<ShippedCar>& cars, const std::vector<World>& worlds) {
    engine::SceneManager::registerScene("Startup", [&](engine::Scene&) {
        engine::GameObject::create("VehicleList")->addComponent<CarJsonManager>()->catalog.cars = cars;
        auto* wc = engine::GameObject::create("WorldContainer");
        wc->addComponent<WorldContainer>()->worldContainer = worlds;
        wc->addComponent<WorldJsonManager>();
        auto* gs = engine::GameObject::create("GoogleSaveManager");
        gs->addComponent<SaveManager>();
        gs->addComponent<GameProgress>();
    });
    engine::SceneManager::loadScene("Startup");
    return GameProgress::Instance();
}

struct Stats {
    double median, p95, mean;
};
// Takes a copy because it sorts, and needs at least one sample. For 2000 samples the median is
// index 1000 and the p95 index 1900.
Stats stats(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    double sum = 0;
    for (double v : us) sum += v;
    return {us[us.size() / 2], us[us.size() * 95 / 100], sum / static_cast<double>(us.size())};
}

}  // namespace

int main() {
    engine::Log::setMinimumLevel(engine::LogLevel::Error);
    char tmpl[] = "/tmp/gaterush-bench-XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    engine::Application::setPersistentDataPath(dir);
    const auto cars = tenCars();
    const auto worlds = thirteenTracks();

    GameProgress* gp = startGame(cars, worlds);
    gp->LoadFromDisk();
    // a played profile: every result set, some items bought
    auto w = SaveManager::GetWorldJsonData();
    // Every record gets a value, so the JSON is measured with all results filled in.
    for (auto& wr : w.wrlds)
        for (auto& t : wr.trcks)
            for (auto& g : t.gmtyps) g = {3, 123456};
    SaveManager::SaveWorldJsonData(w);
    auto c = SaveManager::GetCarJsonData();
    for (auto& car : c.cars) car.carUnlockValue = 1;
    SaveManager::SaveCarJsonData(c);
    engine::Prefs::flushAll();
    // The length of the stored string value, not the size of the file on disk.
    const std::size_t bytes = engine::Prefs::encrypted().getString(GameProgress::kKey).size();

    const int saves = 2000;
    std::vector<double> saveUs;
    for (int i = 0; i < saves; ++i) {
        auto t0 = Clock::now();
        // The coin total changes from pass to pass, so consecutive saves never hold the same data.
        gp->Data().setTotalCoin(i);
        gp->SaveToDisk();
        engine::Prefs::flushAll();
        saveUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }

    const int loads = 300;
    std::vector<double> loadUs;
    for (int i = 0; i < loads; ++i) {
        // Reset and path setup stay outside the timer; the timed part is building the scene plus
        // the load.
        engine::Engine::reset();
        engine::Application::setPersistentDataPath(dir);
        auto t0 = Clock::now();
        GameProgress* g = startGame(cars, worlds);
        g->LoadFromDisk();
        loadUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
    engine::Engine::reset();
    std::filesystem::remove_all(dir);

    auto s = stats(saveUs), l = stats(loadUs);
    std::printf("profile: 10 cars, 13 tracks x 9 game types, %zu bytes of JSON\n", bytes);
    // The goal is held against the p95, so a good median alone does not meet it.
    std::printf(
        "save + flush: median %.0f us, p95 %.0f us, mean %.0f us over %d saves (goal < 2000 us: %s)\n",
        s.median, s.p95, s.mean, saves, s.p95 < 2000 ? "met" : "MISSED");
    std::printf(
        "load (open store, decrypt, read, check records): median %.0f us, p95 %.0f us over %d loads\n",
        l.median, l.p95, loads);
    return 0;
}
