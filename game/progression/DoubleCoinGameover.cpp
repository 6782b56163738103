/*
 * Runs a timed button offer through a rewarded video to a second coin payment. Offer resets the
 * state and shows the object, update drains the slider, and a tap hides the object before asking
 * for the video. The result comes back through a callback that either pays through GameOverManager
 * or, when nothing was shown, posts a notice and may call Offer again.
 */
#include "game/progression/DoubleCoinGameover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/services/RewardedAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/progression/DoubleCoinNotice.h"
#include "game/progression/GameOverManager.h"

namespace game {

void DoubleCoinGameover::Offer() {
    auto* ads = engine::services::RewardedAds::active();
    if (!gameOver || gameOver->TotalEarnedCoins() <= 0 || !ads || !ads->isRewardedReady(kPlacement)) return;
    timeLeft = timeToClaim;
    trigerFinalAnimation = false;
    isRewardClaimed = false;
    gameObject().setActive(true);
}

void DoubleCoinGameover::update() {
    // A button that is not interactable freezes the countdown; a missing button does not.
    if (trigerFinalAnimation || isRewardClaimed || (button && !button->interactable)) return;
    if (timeLeft >= 0) {
        // With 2 of 5 seconds left the slider is set to 0.4.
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
    // hidden first: a video that fails at once gives the offer back from inside the call
    gameObject().setActive(false);
    using engine::services::RewardedResult;
    // The video can outlast this component, so the callback holds a weak reference and does
    // nothing once the component is gone. A result other than the two below neither pays nor
    // reopens the offer.
    auto done = [self = engine::WeakRef<DoubleCoinGameover>(this)](RewardedResult result) {
        if (!self.get()) return;
        if (result == RewardedResult::Watched) self->GiveX2Reward();
        if (result == RewardedResult::NotShown) self->VideoNotShown();
    };
    if (auto* ads = engine::services::RewardedAds::active())
        ads->showRewarded(kPlacement, done);
    else
        done(RewardedResult::NotShown);
}

void DoubleCoinGameover::VideoNotShown() {
    auto* ads = engine::services::RewardedAds::active();
    const bool again = ads && ads->isRewardedReady(kPlacement);
    if (notice) notice->Show(again ? DoubleCoinNotice::kTryAgain : DoubleCoinNotice::kNoVideo);
    if (again) Offer();  // a fresh five seconds: the failed try was not the player's fault
}

void DoubleCoinGameover::GiveX2Reward() {
    if (gameOver) gameOver->GiveX2Coins();
}

void DoubleCoinGameover::FadeOutAnimationFinished() {
    gameObject().setActive(false);
}

}  // namespace game
