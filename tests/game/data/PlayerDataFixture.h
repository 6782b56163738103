/*
 * Builds small car and world designs and a fixture that plays the life of an installed game:
 * start, quit or get killed, then start again on the same directory. start() loads a scene with
 * the manager objects, loads the profile, then counts the stars. quit() resets the engine, so what
 * passes from one start to the next is what the stores under dir hold. cars and worlds are read
 * while the scene loads, version when useDir() runs.
 */
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/Prefs.h"
#include "game/data/CarCatalog.h"
#include "game/data/CarJsonManager.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldJsonManager.h"
#include "tests/support/EngineFixture.h"

namespace testdata {

// A small design: `cars` and `worlds` can be changed before start() to play an update.
inline game::ShippedCar makeCar(const std::string& name, int isFree,
                                std::vector<int> sizes = {2, 2, 2, 2, 2, 2, 2, 2, 2}) {
    game::ShippedCar c;
    c.name = name;
    c.isCarFree = isFree;
    // sizes is indexed by t from 0 to 8, so a caller's own list needs at least nine entries. Item
    // k costs 100 * k and the first is flagged 1: a size of 2 gives {0, 1, 1, {}} and {100, 0, 1,
    // {}}.
    for (int t = 0; t < 9; ++t)
        for (int k = 0; k < sizes[static_cast<std::size_t>(t)]; ++k)
            c.catalogues[static_cast<std::size_t>(t)].push_back({100 * k, k == 0 ? 1 : 0, 1, {}});
    return c;
}

inline game::World makeWorld(const std::string& name, int starsToUnlock, std::vector<int> typesPerTrack) {
    game::World w;
    w.worldName = name;
    w.starsToUnlock = starsToUnlock;
    w.aiLevelCap = 20;
    for (int n : typesPerTrack) {
        game::Track t;
        t.trackName = name + " track";
        t.sceneNameToLoad = "Scene";
        for (int k = 0; k < n; ++k) {
            game::GameType g;
            // The type changes after three entries and the difficulty with each one: k = 5 gives
            // type 1 and difficulty 2. Nine entries cover each pair once; from k = 9 on the pairs
            // repeat.
            g.gameType = static_cast<game::GameTypes>(k / 3 % 3);
            g.difficulty = static_cast<game::Difficulty>(k % 3);
            t.gameTypeContainer.push_back(g);
        }
        w.trackContainer.push_back(std::move(t));
    }
    return w;
}

class PlayerDataTest : public testsupport::EngineTest {
  public:
    std::string dir;
    std::string version = "1.0";
    std::vector<game::ShippedCar> cars{makeCar("Hatch", 1), makeCar("Coupe", 0)};
    std::vector<game::World> worlds{makeWorld("Race Park", 0, {9, 9})};

    void SetUp() override {
        EngineTest::SetUp();
        char tmpl[] = "/tmp/gaterush-data-XXXXXX";
        // mkdtemp writes the generated name into its argument, so tmpl has to be a writable array
        // and not a string literal.
        dir = mkdtemp(tmpl);
        useDir();
    }
    void TearDown() override {
        // The stores are closed first, so no database file under dir is still open when the
        // directory is removed.
        engine::Prefs::close();
        EngineTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    void useDir() {
        engine::Application::setPersistentDataPath(dir);
        engine::Application::setVersion(version);
    }

    // The start-up scene's player-data objects, without loading the profile yet.
    game::GameProgress& objects() {
        // The callback captures this, not the lists, so it takes cars and worlds as they are when
        // the scene is loaded.
        engine::SceneManager::registerScene("Startup", [this](engine::Scene&) {
            auto* vl = engine::GameObject::create("VehicleList");
            vl->addComponent<game::CarJsonManager>()->catalog.cars = cars;
            auto* wc = engine::GameObject::create("WorldContainer");
            wc->addComponent<game::WorldContainer>()->worldContainer = worlds;
            wc->addComponent<game::WorldJsonManager>();
            wc->addComponent<game::LocalVersionChangeTest>();
            auto* gs = engine::GameObject::create("GoogleSaveManager");
            gs->addComponent<game::SaveManager>();
            gs->addComponent<game::GameProgress>();
        });
        engine::SceneManager::loadScene("Startup");
        return *game::GameProgress::Instance();
    }
    // A start of the game: objects, then the profile load and the star totals.
    game::GameProgress& start() {
        auto& gp = objects();
        gp.LoadFromDisk();
        // The world records come from the profile, so the totals must be counted after
        // LoadFromDisk().
        gp.CalculateStarInfo(game::SaveManager::GetWorldJsonData());
        return gp;
    }
    // The game ends: cleanly (stores flushed at exit) or killed (nothing after the last flush).
    void quit(bool killed = false) {
        // Closing the stores before the reset drops what was not flushed; after the reset it would
        // be too late to play a kill.
        if (killed) engine::Prefs::close();
        engine::Engine::reset();
        // The same directory is set again, so the next start finds the earlier data. A version
        // changed before quit() takes effect here.
        useDir();
    }
    std::string stored(const std::string& key = game::GameProgress::kKey) {
        return engine::Prefs::encrypted().getString(key);
    }
};

}  // namespace testdata
