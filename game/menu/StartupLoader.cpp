/*
 * Runs start-up in one pass: the profile is loaded from disk, the star totals are worked out, and
 * only then does the menu scene begin loading in the background. Separately, a hook installed
 * during static initialisation compares the profile before and after an update's merge and leaves
 * the names of added worlds and cars in startupNews().
 */
#include "game/menu/StartupLoader.h"

#include <unistd.h>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/data/CarRecords.h"
#include "game/data/GameData.h"
#include "game/data/GameProgress.h"
#include "game/data/SaveManager.h"
#include "game/data/WorldContainer.h"
#include "game/data/WorldRecords.h"
#include "game/menu/MenuScenes.h"

namespace game {

namespace menu {
StartupNews& startupNews() {
    static StartupNews news;
    return news;
}

double secondsSinceProcessStart() {
    // field 22 of /proc/self/stat: the start in clock ticks after boot; /proc/uptime: now
    std::ifstream stat("/proc/self/stat"), up("/proc/uptime");
    std::string line;
    double uptime = 0;
    if (!std::getline(stat, line) || !(up >> uptime)) return 0;
    // The process name in field 2 stands in parentheses and may itself hold spaces or ')', so
    // fields are counted from the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    // Skipping ") " makes field 3 the first one read, hence the loop's start at 3. With a start
    // tick of 5000, 100 ticks per second and an uptime of 52.5 s, the result is 2.5 s.
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && rest >> field; ++i)
        if (i == 22) return uptime - std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return 0;
}
}  // namespace menu

namespace {
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::size_t worldCount(const GameData& d) {
    return d.WorldJson() ? AllWorldsClassForJson::fromJson(*d.WorldJson()).wrlds.size() : 0;
}
std::size_t carCount(const GameData& d) {
    return d.CarJson() ? CarsAllData::fromJson(*d.CarJson()).cars.size() : 0;
}

// A returning player whose profile an update grew: the menu tells what came.
void noteUpdate(const GameData& before, const GameData& after) {
    auto& news = menu::startupNews();
    news = {};
    // A profile that cannot be parsed costs only the notice, not the start-up; names gathered
    // before the failure stay in the news.
    try {
        const auto* wc = engine::GameObject::find("WorldContainer");
        const auto* container = wc ? wc->getComponent<WorldContainer>() : nullptr;
        const std::size_t worlds = worldCount(after), cars = carCount(after);
        const std::size_t oldWorlds = worldCount(before), oldCars = carCount(before);
        // Counts are compared, not names, so additions are taken to sit at the end. Going from 3
        // worlds to 5 reports indices 3 and 4, as "world 4" and "world 5" when the container has
        // no names for them.
        for (std::size_t i = oldWorlds; i < worlds; ++i)
            news.newWorlds.push_back(container && i < container->worldContainer.size()
                                         ? container->worldContainer[i].worldName
                                         : "world " + std::to_string(i + 1));
        const auto afterCars = CarsAllData::fromJson(*after.CarJson()).cars;
        for (std::size_t i = oldCars; i < cars; ++i) news.newCars.push_back(afterCars[i].name);
    } catch (const std::exception& e) {
        engine::Log::warning(std::string("start-up: what the update added is not known: ") + e.what());
    }
}
// The variable exists for its side effect: the comma expression installs the hook before any scene
// code runs, then yields true.
const bool noted = (GameProgress::updateMerged() = noteUpdate, true);
}  // namespace

void StartupLoader::start() {
    const double startedAt = wallSeconds();
    if (loadingText) loadingText->text = "LOADING";
    if (messageText) messageText->text = "Fetching driver data";
    auto* progress = GameProgress::Instance();
    if (!progress) {
        engine::Log::error("start-up: the profile component is missing");
        return;
    }
    progress->LoadFromDisk();
    progress->CalculateStarInfo(SaveManager::GetWorldJsonData());
    engine::Log::info("start-up: profile loaded in " + std::to_string(wallSeconds() - startedAt) + " s");
    load_ = engine::SceneManager::loadSceneAsync(menu::kMainMenuScene);
}

}  // namespace game
