#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {
class Image;
}

namespace game {

// A row of star images: lit for earned stars, dim for the rest, and the earn animation.
class StarManager : public engine::Component {
  public:
    std::vector<engine::ui::Image*> starImages;
    static constexpr engine::vec4 dimColor{1, 1, 1, 0.27f};
    static constexpr engine::vec4 litColorYellow{1, 0.89f, 0, 1};
    static constexpr engine::vec4 litColorOrange{0.99f, 0.69f, 0.17f, 1};

    // The row's animator: enable/disable and fire a trigger ("Star", "Star1".."Star3"). Plugged
    // in where the row has an animator.
    std::function<void(bool)> setAnimatorEnabled;
    std::function<void(const std::string&)> setAnimatorTrigger;

    void SetStarsOnMainMenu(int starCount);
    void SetAllStarsDim();
    void PlayStarAnimation(int starsEarned);
    void PlayStarSound1();
    void PlayStarSound2();
    void PlayStarSound3();
    void StarAnimationsEnded() {}
};

}  // namespace game
