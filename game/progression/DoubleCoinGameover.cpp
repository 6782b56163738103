#include "game/progression/DoubleCoinGameover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/RewardedAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/progression/GameOverManager.h"

namespace game {

void DoubleCoinGameover::Offer() {
    auto* ads = engine::services::RewardedAds::active();
    if (!gameOver || gameOver->TotalEarnedCoins() <= 0 || !ads || !ads->isRewardedReady(kPlacement)) return;
    timeLeft = timeToClaim;
    trigerFinalAnimation = false;
    gameObject().setActive(true);
}

void DoubleCoinGameover::update() {
    if (trigerFinalAnimation || isRewardClaimed || (button && !button->interactable)) return;
    if (timeLeft >= 0) {
        if (timeSlider) timeSlider->setValue(timeLeft / timeToClaim);
        timeLeft -= engine::Time::deltaTime();
        indicate = true;
    } else {
        // "fadeOutTriger"; the fade's end hides the button
        trigerFinalAnimation = true;
        FadeOutAnimationFinished();
    }
}

void DoubleCoinGameover::X2Clicked() {
    if (isRewardClaimed) return;
    isRewardClaimed = true;
    if (auto* ads = engine::services::RewardedAds::active())
        ads->showRewarded(kPlacement, [self = engine::WeakRef<DoubleCoinGameover>(this)](bool watched) {
            if (watched && self.get()) self->GiveX2Reward();
        });
    gameObject().setActive(false);
}

void DoubleCoinGameover::GiveX2Reward() {
    if (gameOver) gameOver->GiveX2Coins();
}

void DoubleCoinGameover::FadeOutAnimationFinished() {
    gameObject().setActive(false);
}

}  // namespace game
