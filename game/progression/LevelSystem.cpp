#include "game/progression/LevelSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/SaveManager.h"

namespace game {

int LevelSystem::MaxXPForLevel(int level) {
    if (level <= 1) return 1000;
    if (level == 2) return 1200;
    return 4500 + 3000 * (std::min(level, kTopLevel) - 3);
}

LevelSystem::LevelSystem() {
    fillTable();
}
void LevelSystem::awake() {
    fillTable();
}

void LevelSystem::fillTable() {
    level_X_maxXpDict.clear();
    for (int level = 1; level <= kTopLevel; ++level) level_X_maxXpDict[level] = MaxXPForLevel(level);
}

std::function<void(int)>& LevelSystem::levelUpAnalytics() {
    static std::function<void(int)> hook;
    return hook;
}

namespace {
const bool defined = engine::Engine::defineSubsystem(
    engine::SubsystemId::Progression, {nullptr, [] { LevelSystem::levelUpAnalytics() = nullptr; }});
}  // namespace

int LevelSystem::GetMaxXPForCurrentLevel() const {
    auto it = level_X_maxXpDict.find(currentLevel);
    return it != level_X_maxXpDict.end() ? it->second : MaxXPForLevel(currentLevel);
}

std::map<int, std::vector<FromTo>> LevelSystem::DealWithGameOverXP(
    const std::vector<XPCircleAttribute>& sources) {
    std::map<int, std::vector<FromTo>> out;
    std::int64_t a = SaveManager::GetXP();
    currentLevel = SaveManager::GetLevel();
    if (currentLevel < 1 || currentLevel > kTopLevel) {
        engine::Log::error("pilot level " + std::to_string(currentLevel) +
                           " is outside 1 to 20; counted as " +
                           std::to_string(std::clamp(currentLevel, 1, kTopLevel)));
        currentLevel = std::clamp(currentLevel, 1, kTopLevel);
    }
    std::int64_t b = GetMaxXPForCurrentLevel();
    for (std::size_t n = 0; n < sources.size(); ++n) {
        const CircleType type = sources[n].circleType;
        std::int64_t x = sources[n].XPValueGetter();
        std::vector<FromTo> segments;
        while (b <= a + x) {
            if (currentLevel == kTopLevel) {
                x = b - a;  // XP stops at the top level's full value
                break;
            }
            segments.push_back({static_cast<int>(a), static_cast<int>(b), currentLevel, type});
            ++currentLevel;
            const std::int64_t bOld = b;
            b = GetMaxXPForCurrentLevel();
            if (auto& report = levelUpAnalytics()) report(currentLevel);
            SaveManager::SetNewLevelUp(1);
            x -= bOld - a;
            a = 0;
        }
        segments.push_back({static_cast<int>(a), static_cast<int>(a + x), currentLevel, type});
        a += x;
        out[static_cast<int>(n)] = std::move(segments);
    }
    return out;
}

}  // namespace game
