#pragma once
// Multi-frame routines as C++20 coroutines. A routine is a member coroutine of
// a Behaviour, started by name with Behaviour::StartCoroutine:
//
//   Routine Fade::MoveToAlpha(float target) {
//       while (alpha != target) { alpha = ...; co_await NextFrame(); }
//   }
//
// The first step runs inside StartCoroutine; every later step runs in the
// routine phase of a later frame, after that frame's Updates. Routines end with
// their component, when their object is deactivated, or when stopped by name.

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace pulsereel {

/// Resume on the next frame.
struct NextFrame {};
/// Resume once this many seconds of scaled game time have passed (never while the time scale is 0).
struct WaitForSeconds {
    float seconds = 0;
};
/// Resume once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0;
};
/// Resume on the first later frame on which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
};

/// What a suspended routine waits for; read by the scheduler after each step.
struct RoutineWait {
    enum class Kind { Frame, ScaledSeconds, RealSeconds, Condition } kind = Kind::Frame;
    float seconds = 0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame) {
            wait = {};
            return {};
        }
        std::suspend_always await_transform(WaitForSeconds w) {
            wait = {RoutineWait::Kind::ScaledSeconds, w.seconds, {}};
            return {};
        }
        std::suspend_always await_transform(WaitForSecondsRealtime w) {
            wait = {RoutineWait::Kind::RealSeconds, w.seconds, {}};
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = {RoutineWait::Kind::Condition, 0, std::move(w.condition)};
            return {};
        }
    };
    using CoroutineHandle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    /// Hands the coroutine frame over to the scheduler.
    CoroutineHandle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(CoroutineHandle handle) : handle_(handle) {}
    CoroutineHandle handle_;
};

}  // namespace pulsereel
