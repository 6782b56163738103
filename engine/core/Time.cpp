/*
 * Answers time queries from one static State that the main loop writes. While inFixedStep is set,
 * deltaTime() and time() switch to the fixed-step values, so the same game code works in both
 * kinds of update.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

Time::State& Time::state() {
    static State s;
    return s;
}
void Time::reset() {
    state() = State{};
}

float Time::deltaTime() {
    return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
void Time::setFixedDeltaTime(float s) {
    // The floor keeps the step above zero, so a stretch of time always divides into a finite
    // number of steps.
    state().fixedDeltaTime = std::max(s, 0.0001f);
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::setTimeScale(float s) {
    state().timeScale = std::max(s, 0.0f);
}
float Time::time() {
    return static_cast<float>(state().inFixedStep ? state().fixedTime : state().time);
}
double Time::timeAsDouble() {
    return state().inFixedStep ? state().fixedTime : state().time;
}
float Time::unscaledTime() {
    return static_cast<float>(state().unscaledTime);
}
float Time::fixedTime() {
    return static_cast<float>(state().fixedTime);
}
int Time::frameCount() {
    return state().frameCount;
}
float Time::maximumDeltaTime() {
    return state().maximumDeltaTime;
}
void Time::setMaximumDeltaTime(float s) {
    // Never shorter than one fixed step: asking for 0.01 with a step of 0.02 stores 0.02.
    state().maximumDeltaTime = std::max(s, state().fixedDeltaTime);
}
bool Time::inFixedTimeStep() {
    return state().inFixedStep;
}

}  // namespace engine
