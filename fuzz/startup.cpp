// The whole start-up of the player data on a real store: the input is what an earlier run left
// (profile, its previous version, unclicked items, unseen maps, as the parts of a "\n--\n"
// separated text) plus damage to the key and the database file. The start must load, recover or
// refuse with a StopError; when it saved, the next start must read the profile it saved.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <iterator>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StopError.h"
#include "engine/prefs/Prefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/data/CarJsonManager.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldJsonManager.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// Cuts the input at each separator into at most five parts. The separator is four characters long,
// hence the step of 4: "a\n--\nb" is cut at index 1 and the second part starts at index 5. An
// empty input still gives one empty part, and whatever follows a fifth part's separator is
// dropped.
std::vector<std::string> parts(const std::string& in) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (out.size() < 5) {
        auto next = in.find("\n--\n", at);
        out.push_back(in.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + 4;
    }
    return out;
}

// Every catalogue gets two entries, so nothing that walks the catalogues meets an empty list: the
// first starts with 0 and 1, the second with 100 and 0.
game::ShippedCar car(const std::string& name, int isFree) {
    game::ShippedCar c;
    c.name = name;
    c.isCarFree = isFree;
    for (auto& list : c.catalogues)
        for (int k = 0; k < 2; ++k) list.push_back({100 * k, k == 0 ? 1 : 0, 1, {}});
    return c;
}

// Two tracks with three game types each, their difficulty cast from 0, 1 and 2. Both tracks share
// one name and scene, so only their position tells them apart.
game::World world() {
    game::World w;
    w.worldName = "Race Park";
    w.aiLevelCap = 20;
    for (int t = 0; t < 2; ++t) {
        game::Track track;
        track.trackName = "T";
        track.sceneNameToLoad = "S";
        for (int k = 0; k < 3; ++k) {
            game::GameType g;
            g.difficulty = static_cast<game::Difficulty>(k);
            track.gameTypeContainer.push_back(g);
        }
        w.trackContainer.push_back(track);
    }
    return w;
}

// The car catalogue and the worlds are filled in before SaveManager and GameProgress are added.
void buildStartup() {
    engine::SceneManager::registerScene("Startup", [](engine::Scene&) {
        auto* vl = engine::GameObject::create("VehicleList");
        vl->addComponent<game::CarJsonManager>()->catalog.cars = {car("Hatch", 1), car("Coupe", 0)};
        auto* wc = engine::GameObject::create("WorldContainer");
        wc->addComponent<game::WorldContainer>()->worldContainer = {world()};
        wc->addComponent<game::WorldJsonManager>();
        auto* gs = engine::GameObject::create("GoogleSaveManager");
        gs->addComponent<game::SaveManager>();
        gs->addComponent<game::GameProgress>();
    });
    engine::SceneManager::loadScene("Startup");
}

// Called again after each Engine::reset() that is followed by more work on the store, so every
// simulated run uses the same folder and version.
void useDir(const std::string& dir) {
    engine::Application::setPersistentDataPath(dir);
    engine::Application::setVersion("1.0");
}

}  // namespace

// Plays two or three runs of the game in one process: one fills the store, the next starts on the
// possibly damaged files, and a third reads back what the second saved.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const std::string dir = fuzz::scratch() + "/data";
    // Files of the previous input would otherwise leak into this one and make a finding impossible
    // to reproduce from its input alone.
    fs::remove_all(dir);
    engine::Engine::reset();
    useDir(dir);
    // An empty or absent part stores nothing, so the start also meets missing keys, not just
    // malformed values.
    auto p = parts(fuzz::text(data, size));
    // what the earlier run left
    if (!p.empty() && !p[0].empty()) Prefs::encrypted().setString(game::GameProgress::kKey, p[0]);
    if (p.size() > 1 && !p[1].empty())
        Prefs::encrypted().setString(std::string(game::GameProgress::kKey) + ".1", p[1]);
    if (p.size() > 2 && !p[2].empty()) Prefs::encrypted().setString("unclickedItems", p[2]);
    if (p.size() > 3 && !p[3].empty()) Prefs::plain().setString("UnseenMaps", p[3]);
    // Gives the plain store a value even when the input has no parts for it.
    Prefs::plain().setInt("Shadow", 1);
    // Everything has to be on disk and the store closed before the files are edited below.
    Prefs::flushAll();
    Prefs::close();
    // and what happened to it since
    if (p.size() > 4 && !p[4].empty()) {
        // The first byte holds flags: 1 removes the key, 2 replaces it with a text of five bytes,
        // 4 halves the database. With 1 and 2 both set the key file ends up as the short one.
        const auto& c = p[4];
        const unsigned flags = static_cast<unsigned char>(c[0]);
        if (flags & 1) fs::remove(dir + "/install.key");
        if (flags & 2) fuzz::writeFile(dir + "/install.key", "short");
        std::string db;
        {
            // The inner block closes the reader before the same file is rewritten. If the file
            // can't be opened, db stays empty and the damage to it is skipped.
            std::ifstream in(dir + "/gaterush.db", std::ios::binary);
            db.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // Up to three groups of three bytes each flip one bit: two bytes choose the place, the
        // third the bit. Bytes 1, 2 and 11 give 258 * 7 = 1806, which in a database of 1000 bytes
        // is offset 806, and 11 & 7 = 3 flips the bit of value 8. The check for an empty db also
        // prevents a modulo by zero.
        for (std::size_t i = 1; i + 2 < c.size() && i < 10 && !db.empty(); i += 3) {
            std::size_t at =
                ((static_cast<unsigned char>(c[i]) << 8) | static_cast<unsigned char>(c[i + 1])) * 7 %
                db.size();
            db[at] = static_cast<char>(db[at] ^ (1 << (c[i + 2] & 7)));
        }
        if (flags & 4) db.resize(db.size() / 2);
        if (!db.empty()) fuzz::writeFile(dir + "/gaterush.db", db);
    }
    // Drops what the first run held in memory, so the start below has to work from the files.
    engine::Engine::reset();
    useDir(dir);
    try {
        buildStartup();
        auto* gp = game::GameProgress::Instance();
        // finding() does not return, so gp is not null from here on.
        if (!gp) fuzz::finding("the profile component did not start");
        gp->LoadFromDisk();
        gp->CalculateStarInfo(game::SaveManager::GetWorldJsonData());
        (void)game::SaveManager::GetCarJsonData();
        (void)game::SaveManager::GetUnclickedTuneItems();
        (void)game::SaveManager::GetUnseenMapJsonData();
        // The balance is read before the coins are added, as the check after the restart compares
        // against it.
        const int coins = game::SaveManager::GetTotalCoin();
        game::SaveManager::AddCoins(5);
        // Must be asked before the reset below. saving() is consulted only if the flush succeeded,
        // and without a successful save there is nothing to check.
        const bool saved = Prefs::flushAll() && Prefs::saving();
        engine::Engine::reset();
        if (saved) {
            useDir(dir);
            try {
                auto d = game::GameData::fromJson(Prefs::encrypted().getString(game::GameProgress::kKey));
                // The sum is made in long long and capped, since the balance may be close to the
                // int limit: 2147483645 + 5 is expected to read back as 2147483647, not as a
                // wrapped negative number.
                if (d.TotalCoin() != static_cast<int>(std::min<long long>(coins + 5LL, INT32_MAX)))
                    fuzz::finding("the next start does not see the coins just saved");
            } catch (const game::ProfileFormatError&) {
                fuzz::finding("the start saved a profile the next start cannot read");
            }
        }
    } catch (const engine::StopError&) {
        // refused with its reason: the files were left as they were
    }
    // Also reached after a StopError, which skips the reset inside the try block.
    engine::Engine::reset();
    return 0;
}
