#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class Component;

// A timed routine: a C++20 coroutine owned by a component and stepped by the main loop.
//
//   Routine CountDown() { co_await seconds(1); ...; co_await nextFrame(); co_await Other(); }
//   startRoutine(CountDown());
//
// It runs synchronously up to its first wait when started. Waits resume after Update of a later
// frame (seconds, nextFrame, until) or at the end of the current frame (endOfFrame). Awaiting
// another Routine runs it to completion first. A routine stops when its owner's object is
// deactivated or the owner is destroyed; its frame is freed at a safe point, never mid-run.
class Routine {
  public:
    enum class Wait { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double resumeAt = 0;
        int suspendedFrame = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;   // innermost active routine is reached through this
        std::coroutine_handle<promise_type> parent;  // resumed when this one finishes
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto p = h.promise().parent;
                if (p) {
                    p.promise().child = {};
                    p.promise().wait = Wait::None;
                    return p;
                }
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a routine from another routine: the child starts at once.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        auto ph = Handle::from_address(parent.address());
        ph.promise().wait = Wait::Child;
        ph.promise().child = h_;
        h_.promise().parent = ph;
        return h_;
    }
    void await_resume() {
        if (h_ && h_.promise().error) std::rethrow_exception(h_.promise().error);
    }

  private:
    Handle h_;
};

namespace detail {
struct WaitAwaiter {
    Routine::Wait kind;
    double amount = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled seconds (stops while paused).
detail::WaitAwaiter seconds(float s);
// Unscaled seconds.
detail::WaitAwaiter secondsRealtime(float s);
detail::WaitAwaiter nextFrame();
detail::WaitAwaiter endOfFrame();
// Checked once per frame, from the next frame on.
detail::WaitAwaiter until(std::function<bool()> predicate);
detail::WaitAwaiter whileTrue(std::function<bool()> predicate);

// Identifies one started routine for stopRoutine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
