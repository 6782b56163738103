#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Text;
}

namespace game {

// The number counter every animated figure of the results uses: counts its text from 0 to a
// target over a time, in a number format. Sits on the text's object.
class TextCounterAnimation : public engine::Component {
  public:
    float toNumber = 0;
    float currentNumber = 0;
    float timeToExecute = 0;
    float elapsedTime = 0;
    std::string format = "{0:0}";
    bool isAnimationEnded = true;  // until started
    engine::vec4 textColor{1, 1, 1, 1};

    void awake() override;
    void update() override;

    // The count always starts from 0; `start` is only stored.
    void SetNumbersAndStart(float target, float start, float duration, const std::string& numberFormat);
    float CurrentNumber() const { return currentNumber; }
    engine::ui::Text* text() const;

  private:
    void show(float value);
};

}  // namespace game
