#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace game {

// A short line beside the double-coins offer that hides itself after a few seconds: what happened
// to the video the player asked for. It takes no taps.
class DoubleCoinNotice : public engine::Component {
  public:
    static constexpr const char* kTryAgain = "The video could not be shown. Try again.";
    static constexpr const char* kNoVideo = "The video could not be shown.";
    engine::ui::Text* text = nullptr;
    float secondsShown = 3.0f;
    float left = 0;

    void Show(const std::string& line);
    void update() override;
};

}  // namespace game
