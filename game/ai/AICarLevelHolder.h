#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "game/ai/AICarPerformance.h"

namespace game {

// The AI performance table of a track scene, on the object tagged "RaceManager": entry k-1 of a
// list serves AI level k; Normal races use the first list, Hard and Challenging the second.
class AICarLevelHolder : public engine::Component {
  public:
    bool ShouldICheckForErrors = false;
    std::vector<AICarLevelPerformances> aiCarPerformances_NORMAL;
    std::vector<AICarLevelPerformances> aiCarPerformances_HARD;

    void awake() override;
    // Logs one error per level entry position whose type differs from the first level's.
    void CheckIfPerformanceTypesAreCorrect() const;
};

}  // namespace game
