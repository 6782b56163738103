#pragma once
#include "engine/core/Component.h"

namespace engine::ui {
class Button;
class Slider;
}  // namespace engine::ui

namespace game {

class DoubleCoinNotice;
class GameOverManager;

// The double-coins offer of the results: for five seconds a rewarded advertisement pays the race's
// coins again. Built hidden; it only shows when coins were earned and an advertisement is ready, so without
// an advertising provider it never appears. A video that cannot be shown after the tap gives the
// offer back (while a video is still ready) with a short notice; the race's own coins are paid
// either way.
class DoubleCoinGameover : public engine::Component {
  public:
    static constexpr const char* kPlacement = "GameOverX2";
    GameOverManager* gameOver = nullptr;
    engine::ui::Button* button = nullptr;
    engine::ui::Slider* timeSlider = nullptr;
    DoubleCoinNotice* notice = nullptr;
    float timeToClaim = 5;
    float timeLeft = 0;
    bool isRewardClaimed = false;
    bool trigerFinalAnimation = false;
    bool indicate = false;

    void update() override;

    // Shows the button when coins were earned and an advertisement is ready.
    void Offer();
    void X2Clicked();
    void GiveX2Reward();
    void VideoNotShown();
    void FadeOutAnimationFinished();
};

}  // namespace game
