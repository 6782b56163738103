#pragma once

namespace engine {
class GameObject;
}

namespace game {

class QuitDialog;

// "QuitScreen": "Quit the game?" with YES and NO, hidden until the back key opens it. Adds the
// dialog's component to `canvas` and returns it.
QuitDialog* buildQuitDialog(engine::GameObject* canvas);

}  // namespace game
