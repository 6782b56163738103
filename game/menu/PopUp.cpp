/*
 * Closing only deactivates the object, so the same pop-up can be shown again.
 */
#include "game/menu/PopUp.h"

#include "engine/core/GameObject.h"

namespace game {

void PopUp::ClosePopUp() {
    gameObject().setActive(false);
}

}  // namespace game
