// Routines: C++20 coroutines owned by a behaviour. A routine waits one frame or some seconds of
// scaled time, and ends when it returns, when it is stopped (by name or all at once) or when its
// behaviour's object is deactivated or destroyed.
//
// Rules that keep them safe: coroutine parameters are taken by value, and a capturing lambda is
// never a coroutine (its captures would die before the routine does).
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace vox {

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { Frame, Seconds } kind = Kind::Frame;
    double seconds = 0;  // for Seconds: how long, in scaled time
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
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
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

private:
    Handle h_;
};

// Awaitables: `co_await nextFrame();` and `co_await waitSeconds(1.5f);`
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::Frame, 0}; }
    void await_resume() const noexcept {}
};
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {RoutineWait::Kind::Seconds, seconds};
    }
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }
inline WaitSeconds waitSeconds(double s) { return {s}; }

}  // namespace vox
