#pragma once
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

struct RaceObjects;

// A results screen of the progression side, on the results panel: the race controller starts it
// right after the plain results have been worked out.
class ResultsFlow : public engine::Component {
  public:
    virtual void BeginGameOverProcess(bool isGameFinishedSuccessfully) = 0;

    // Builds the results screen onto the results panel of every track scene; without one the
    // panel shows the plain summary.
    static std::function<void(engine::GameObject* gameOverPanel, RaceObjects& objects)>& screenBuilder();
};

}  // namespace game
