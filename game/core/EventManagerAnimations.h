/*
 * Declares the program-wide events and raisers through which results-screen animations report
 * starting, ending or being skipped; listeners attach to an event, and senders call the raiser
 * named like it without "On".
 */
#pragma once
#include "game/core/Event.h"

namespace game {

// Static hub of the results-screen animations.
class EventManagerAnimations {
  public:
    // Everything is static, so instances are ruled out.
    EventManagerAnimations() = delete;

    static Event<int> OnBonusScoreContentAnimationStarted;
    static Event<> OnBonusScoreContentAnimationEnded;
    static Event<> OnXPCircleAnimationsEnded;
    static Event<> OnSkipGameOverBonusScoresAnimations;
    static Event<> OnSkipGameOverXPAndGoldAnimations;  // declared; nothing raises it

    static void BonusScoreContentAnimationStarted(int index);
    static void BonusScoreContentAnimationEnded();
    static void XPCircleAnimationsEnded();
    static void SkipGameOverBonusScoresAnimations();
    static void SkipGameOverXPAndGoldAnimations();

    static void ResetAllForTests();
};

}  // namespace game
