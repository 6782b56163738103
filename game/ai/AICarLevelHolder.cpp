/*
 * Compares the tuning types of the table entries by position and logs each mismatch. The check
 * runs from awake when its flag is set, and changes no data.
 */
#include "game/ai/AICarLevelHolder.h"

#include <string>

#include "game/core/TDebug.h"

namespace game {

void AICarLevelHolder::awake() {
    if (ShouldICheckForErrors) CheckIfPerformanceTypesAreCorrect();
}

void AICarLevelHolder::CheckIfPerformanceTypesAreCorrect() const {
    if (aiCarPerformances_NORMAL.empty()) return;
    // the reference is the first three types of the first Normal level
    std::vector<tuneTypeEnum> reference;
    // Safe only after the empty test above, since front() needs an element. With a first level of
    // Engine, Transmision, Brake, Control, the reference holds the first three, so position 3 is
    // not compared.
    const auto& first = aiCarPerformances_NORMAL.front().AICarPerformances;
    for (std::size_t j = 0; j < first.size() && j < 3; ++j) reference.push_back(first[j].performanceType);
    auto check = [&](const std::vector<AICarLevelPerformances>& list, const char* name) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const auto& values = list[i].AICarPerformances;
            // Both bounds matter: a level shorter than the reference is compared up to its own
            // end.
            for (std::size_t j = 0; j < values.size() && j < reference.size(); ++j)
                if (values[j].performanceType != reference[j])
                    TDebug::LogError(std::string(name) + std::to_string(i) +
                                     " elemanında performance type'larda sıkıntı var. Drop down'dan düzelt");
        }
    };
    check(aiCarPerformances_NORMAL, "aiCarPerformances_NORMAL");
    check(aiCarPerformances_HARD, "aiCarPerformances_HARD");
}

}  // namespace game
