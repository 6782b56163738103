/*
 * Builds the awaiter for each kind of wait and, on suspension, stores in the coroutine's promise
 * what it waits for. Nothing resumes here; the runtime's tick reads those fields.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace engine {

void detail::WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = kind;
    // The tick compares this with the current frame, so even seconds(0) lasts until a later one.
    p.suspendedFrame = Time::frameCount();
    if (kind == Routine::Wait::Seconds) p.resumeAt = Time::timeAsDouble() + amount;
    if (kind == Routine::Wait::SecondsRealtime) p.resumeAt = Time::state().unscaledTime + amount;
    if (kind == Routine::Wait::Until) p.predicate = std::move(predicate);
}

detail::WaitAwaiter seconds(float s) {
    return {Routine::Wait::Seconds, s, {}};
}
detail::WaitAwaiter secondsRealtime(float s) {
    return {Routine::Wait::SecondsRealtime, s, {}};
}
detail::WaitAwaiter nextFrame() {
    return {Routine::Wait::NextFrame, 0, {}};
}
detail::WaitAwaiter endOfFrame() {
    return {Routine::Wait::EndOfFrame, 0, {}};
}
detail::WaitAwaiter until(std::function<bool()> predicate) {
    return {Routine::Wait::Until, 0, std::move(predicate)};
}
detail::WaitAwaiter whileTrue(std::function<bool()> predicate) {
    // Negating the predicate lets Until serve both waits.
    return {Routine::Wait::Until, 0, [p = std::move(predicate)] { return !p(); }};
}

}  // namespace engine
