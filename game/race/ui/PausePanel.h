#pragma once

namespace engine {
class GameObject;
}

namespace game {

class GUIManager;

// "PausePanel": the title and the resume, restart and quit buttons, over a dimmed race.
engine::GameObject* buildPausePanel(engine::GameObject* canvas, GUIManager* gui);

}  // namespace game
