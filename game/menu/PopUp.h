#pragma once
#include "engine/core/Component.h"

namespace game {

// A pop-up that closes itself (its own object hides).
class PopUp : public engine::Component {
  public:
    void ClosePopUp();
};

}  // namespace game
