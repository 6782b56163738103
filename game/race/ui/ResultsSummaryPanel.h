#pragma once

namespace engine {
class GameObject;
}

namespace game {

class GUIManager;
class RaceSummary;

// "GameOverPanel": the stand-in results (the race summary) with RESTART and QUIT.
RaceSummary* buildResultsSummary(engine::GameObject* canvas, GUIManager* gui);

}  // namespace game
