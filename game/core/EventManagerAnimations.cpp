/*
 * Carries the results screen's animation signals between senders and listeners that need not know
 * each other. Each raiser hands straight over to its event, and only the started signal has a
 * payload, an index. Nothing here enforces the order of started, ended and skip calls, so
 * listeners must not rely on this class for it.
 */
#include "game/core/EventManagerAnimations.h"

#include "engine/core/Engine.h"

namespace game {

Event<int> EventManagerAnimations::OnBonusScoreContentAnimationStarted;
Event<> EventManagerAnimations::OnBonusScoreContentAnimationEnded;
Event<> EventManagerAnimations::OnXPCircleAnimationsEnded;
Event<> EventManagerAnimations::OnSkipGameOverBonusScoresAnimations;
Event<> EventManagerAnimations::OnSkipGameOverXPAndGoldAnimations;

void EventManagerAnimations::BonusScoreContentAnimationStarted(int index) {
    OnBonusScoreContentAnimationStarted.raise(index);
}
void EventManagerAnimations::BonusScoreContentAnimationEnded() {
    OnBonusScoreContentAnimationEnded.raise();
}
void EventManagerAnimations::XPCircleAnimationsEnded() {
    OnXPCircleAnimationsEnded.raise();
}
void EventManagerAnimations::SkipGameOverBonusScoresAnimations() {
    OnSkipGameOverBonusScoresAnimations.raise();
}
void EventManagerAnimations::SkipGameOverXPAndGoldAnimations() {
    OnSkipGameOverXPAndGoldAnimations.raise();
}

namespace {
const bool defined = engine::Engine::defineSubsystem(engine::SubsystemId::GameCore,
                                                     {nullptr, &EventManagerAnimations::ResetAllForTests});
}  // namespace

// Each event defined above needs its line here, or its listeners would outlive a reset;
// EventManager's own reset does not touch these.
void EventManagerAnimations::ResetAllForTests() {
    OnBonusScoreContentAnimationStarted.clear();
    OnBonusScoreContentAnimationEnded.clear();
    OnXPCircleAnimationsEnded.clear();
    OnSkipGameOverBonusScoresAnimations.clear();
    OnSkipGameOverXPAndGoldAnimations.clear();
}

}  // namespace game
